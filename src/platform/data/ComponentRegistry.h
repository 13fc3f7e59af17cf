#pragma once

#include "platform/core/Component.h"
#include "platform/data/FieldCopy.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

// Component types by the name data files use. Instantiate clones a component by
// making a fresh one with create and giving it the original's declared fields
// (copyFields), so a copy carries configuration and never runtime state, and no
// type writes a copy constructor of its own.
struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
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
};

} // namespace deeper
