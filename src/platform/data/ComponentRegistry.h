#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace deeper {

// Component types by the name data files use. Cloning goes through the type's
// copy constructor, which copies configuration and never runtime state.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
};

class ComponentRegistry {
public:
    static void add(ComponentType type);
    static const ComponentType* find(std::string_view name);

    template <class T>
    static void registerType(std::string name) {
        add(ComponentType{std::move(name), [] { return std::make_unique<T>(); },
                          [](const Component& source) { return std::make_unique<T>(static_cast<const T&>(source)); }});
    }
};

} // namespace deeper
