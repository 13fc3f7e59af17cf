/*
 * Holds the component types in one map for the whole process; a later add under the same name
 * overwrites the entry in place, so pointers from find stay valid but show the new type.
 */
#include "platform/data/ComponentRegistry.h"

#include <map>

namespace deeper {
namespace {

// Built on first use, so a registration made during static initialisation already finds the map.
std::map<std::string, ComponentType, std::less<>>& types() {
    static std::map<std::string, ComponentType, std::less<>> registry;
    return registry;
}

} // namespace

void ComponentRegistry::add(ComponentType type) {
    std::string key = type.name;
    types()[key] = std::move(type);
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    auto it = types().find(name);
    return it == types().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> all;
    for (const auto& entry : types()) all.push_back(entry.first);
    return all;
}

} // namespace deeper
