#pragma once

#include "platform/core/Component.h"
#include "platform/data/FieldCopy.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace deeper {

// Component types by the name data files use. Instantiate clones a component by
// making a fresh one with create and giving it the original's declared fields
// (copyFields), so a copy carries configuration and never runtime state, and no
// type writes a copy constructor of its own.
//
// A template copied many times (a level's rooms and items) is copied faster from
// a prototype: a fresh component given the template's fields once and never
// attached, whose memberwise copy (clone) is then what giving a fresh one the
// fields would make. Only types registered as copyable have clone: every member
// of theirs and their bases copies as a fresh object's would (no shared record
// made per object, no pointer to itself, nothing registered by the constructor),
// and their visitFields only writes what it declares.
struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component& prototype) = nullptr;
};

class ComponentRegistry {
public:
    static void add(ComponentType type);
    static const ComponentType* find(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string> names();

    template <class T>
    static void registerType(std::string name) {
        add(ComponentType{std::move(name), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }});
    }
    // A type whose copies Instantiate may make from a prototype (see ComponentType).
    template <class T>
    static void registerCopyable(std::string name) {
        static_assert(std::is_copy_constructible_v<T>, "a copyable type copies every member");
        add(ComponentType{std::move(name), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                          [](const Component& prototype) -> std::unique_ptr<Component> {
                              return std::make_unique<T>(static_cast<const T&>(prototype));
                          }});
    }
};

} // namespace deeper
