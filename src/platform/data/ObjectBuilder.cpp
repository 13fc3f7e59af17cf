/*
 * Builds scene objects from parsed JSON, naming the file and the place in its errors. buildAt
 * creates a plain object and recurses through buildChildren; an entry with a "prefab" key goes to
 * buildNested, which copies that prefab and then applies the entry's settings, components,
 * children and overrides to the copy. References met on the way only gather in refs_, because a
 * path may name an object that is not built yet. resolveRefs binds them and so has to follow the
 * build.
 */
#include "platform/data/ObjectBuilder.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"

#include <nlohmann/json.hpp>

#include <map>

namespace deeper {

using nlohmann::json;

namespace {

// Returned by reference so that setLayerLookup can replace the function for every builder at once.
// The default knows the names below and gives -1 for others; a replacement must also return a
// negative number for an unknown name, since applySettings tests for that.
std::function<int(std::string_view)>& layerLookup() {
    static std::function<int(std::string_view)> lookup = [](std::string_view name) {
        static const std::map<std::string, int, std::less<>> builtIn = {
            {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
        auto it = builtIn.find(name);
        return it == builtIn.end() ? -1 : it->second;
    };
    return lookup;
}

// Plain and nested objects share this set. It admits "overrides" for both, and buildAt then
// refuses it on a plain object with a message that says why.
const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys = {"name",       "tag",      "layer",  "active",   "transform",
                                               "components", "children", "prefab", "overrides"};
    return keys;
}

// A misspelt key stops the load here; otherwise its setting would silently keep the default.
void checkKeys(const json& j, const std::set<std::string>& allowed, const std::string& at) {
    for (const auto& [key, value] : j.items()) {
        if (!allowed.count(key)) throw DataError(at + ": unknown key \"" + key + "\"");
    }
}

// The key must be present, which callers check first; at would otherwise throw the JSON library's
// own exception, without the file and place.
std::string expectString(const json& j, const char* key, const std::string& at) {
    const json& v = j.at(key);
    if (!v.is_string()) throw DataError(at + "." + key + ": expected a string");
    return v.get<std::string>();
}

} // namespace

ObjectBuilder::ObjectBuilder(Scene& target, std::string file) : scene_(target), file_(std::move(file)) {}

void ObjectBuilder::setLayerLookup(std::function<int(std::string_view)> lookup) { layerLookup() = std::move(lookup); }

int ObjectBuilder::layerByName(std::string_view name) { return layerLookup()(name); }

// Walks up to the root and writes the path on the way back: child 0 of child 2 of "root" gives
// "root.children[2].children[0]". The links point at Places in the calling functions' frames, so a
// Place is usable only while those calls run.
std::string ObjectBuilder::Place::str() const {
    if (!parent) return *root;
    return parent->str() + ".children[" + std::to_string(child) + "]";
}

// Counts brackets in the raw text without recursion, so deep nesting is refused before a recursive
// parser sees it. Brackets inside strings do not count: [{"a": "[["}] reaches depth 2. Unbalanced
// brackets are not reported here; that is left to the parser.
void ObjectBuilder::checkJsonDepth(std::string_view text, const std::string& file) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                throw DataError(file + ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
                                " levels, the most a data file may");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

SceneObject& ObjectBuilder::build(const json& j, Transform* parent, const std::string& at) {
    const Place root{nullptr, &at, 0};
    return buildAt(j, parent, root);
}

SceneObject& ObjectBuilder::buildAt(const json& j, Transform* parent, const Place& place) {
    if (!j.is_object()) throw DataError(file_ + ": " + place.str() + ": expected an object");
    // depth_ is the number of enclosing buildAt calls on this builder. Objects inside a nested
    // prefab are not counted, as they arrive by copying and not through buildAt.
    if (depth_ >= kMaxDepth) {
        throw DataError(file_ + ": " + place.str() + ": objects nest deeper than " + std::to_string(kMaxDepth) +
                        " levels, the most a prefab or scene may");
    }
    ++depth_;
    // Lowers the count on every way out, including an exception and the return through
    // buildNested.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    // Branches off before an object is created, since a nested prefab's root comes from the copy.
    if (j.contains("prefab")) return buildNested(j, parent, place);
    const std::string at = place.str();
    checkKeys(j, objectKeys(), file_ + ": " + at);
    if (j.contains("overrides")) throw DataError(file_ + ": " + at + ": overrides need a \"prefab\"");
    const std::string name = j.contains("name") ? expectString(j, "name", file_ + ": " + at) : "Object";
    SceneObject& object = scene_.create(name, parent ? &parent->object() : nullptr);
    applySettings(object, j, at);
    if (j.contains("components")) addComponents(object, j["components"], at + ".components");
    buildChildren(j, object.transform(), place);
    return object;
}

void ObjectBuilder::buildChildren(const json& j, Transform& parent, const Place& place) {
    if (!j.contains("children")) return;
    const json& children = j["children"];
    if (!children.is_array()) throw DataError(file_ + ": " + place.str() + ".children: expected an array");
    for (size_t i = 0; i < children.size(); ++i) {
        const Place child{&place, nullptr, i};
        buildAt(children[i], &parent, child);
    }
}

SceneObject& ObjectBuilder::buildNested(const json& j, Transform* parent, const Place& place) {
    const std::string at = place.str();
    checkKeys(j, objectKeys(), file_ + ": " + at);
    const std::string path = expectString(j, "prefab", file_ + ": " + at);
    std::shared_ptr<Prefab> nested;
    // Whatever loading throws is raised again with this entry's place in front and the original
    // message kept behind it.
    try {
        nested = Assets::load<Prefab>(path);
    } catch (const std::exception& e) {
        throw DataError(file_ + ": " + at + ".prefab: " + e.what());
    }
    // The name stays free of "(Clone)", so paths that name this object by its prefab name still
    // match.
    SceneObject& object = copyKeepingName(nested->root(), scene_, parent);
    if (j.contains("name")) object.name = expectString(j, "name", file_ + ": " + at);
    applySettings(object, j, at);
    if (j.contains("components")) addComponents(object, j["components"], at + ".components");
    buildChildren(j, object.transform(), place);
    // Overrides come last, so their paths can also reach children and components this entry has
    // just added, and an override of the root wins over the entry's own settings.
    if (j.contains("overrides")) applyOverrides(object, j["overrides"], at + ".overrides");
    return object;
}

// Keys that are absent change nothing. That lets the same function set up a new object and patch a
// copied one, where the prefab's values must survive.
void ObjectBuilder::applySettings(SceneObject& object, const json& j, const std::string& at) {
    const std::string where = file_ + ": " + at;
    if (j.contains("tag")) object.tag = expectString(j, "tag", where);
    if (j.contains("layer")) {
        const json& layer = j["layer"];
        if (layer.is_number_integer()) {
            object.layer = layer.get<int>();
        } else if (layer.is_string()) {
            const int found = layerByName(layer.get<std::string>());
            if (found < 0) throw DataError(where + ".layer: unknown layer \"" + layer.get<std::string>() + "\"");
            object.layer = found;
        } else {
            throw DataError(where + ".layer: expected a layer name or number");
        }
        // Checked after both branches, so a number returned by a replaced layer lookup is held to
        // the same range: 31 passes, 32 does not.
        if (object.layer < 0 || object.layer > 31) throw DataError(where + ".layer: layers are 0 to 31");
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw DataError(where + ".active: expected true or false");
        object.setActive(j["active"].get<bool>());
    }
    if (j.contains("transform")) {
        const json& t = j["transform"];
        JsonFieldReader reader(t, where + ".transform", refs_);
        // The transform is read like any component, so its unknown keys and wrong types fail in
        // the same way.
        object.transform().visitFields(reader);
        reader.finish();
    }
}

// Each component is created, filled and given its enabled flag before it is attached, so the
// object never receives one with its data still unread.
void ObjectBuilder::addComponents(SceneObject& object, const json& list, const std::string& at) {
    const std::string where = file_ + ": " + at;
    if (!list.is_array()) throw DataError(where + ": expected an array of components");
    static const std::set<std::string> keys = {"type", "enabled", "fields"};
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        const std::string here = where + "[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type")) throw DataError(here + ": a component needs a \"type\"");
        checkKeys(c, keys, here);
        const std::string typeName = expectString(c, "type", here);
        const ComponentType* type = ComponentRegistry::find(typeName);
        if (!type) throw DataError(here + ".type: unknown component type \"" + typeName + "\"");
        std::unique_ptr<Component> component = type->create();
        component->componentType = type;
        if (c.contains("fields")) {
            JsonFieldReader reader(c["fields"], here + " (" + typeName + ").fields", refs_);
            component->visitFields(reader);
            reader.finish();
        }
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) throw DataError(here + ".enabled: expected true or false");
            // Only a behaviour has this flag; for other components the value is checked for its
            // type and has no further effect.
            if (auto* b = component->asBehaviour()) b->setEnabledBeforeAttach(c["enabled"].get<bool>());
        }
        // Ownership passes to the object, but the component stays at its address, so entries in
        // refs_ that point into it remain good.
        object.addComponent(std::move(component));
    }
}

// Keys are object paths below the nested root, such as "arm/hand"; the empty path is the root
// itself. A path or component that does not exist is an error, so an override cannot go stale
// unnoticed when the prefab changes.
void ObjectBuilder::applyOverrides(SceneObject& nestedRoot, const json& overrides, const std::string& at) {
    const std::string where = file_ + ": " + at;
    if (!overrides.is_object()) throw DataError(where + ": expected an object of paths");
    static const std::set<std::string> keys = {"active", "tag", "layer", "transform", "components", "name"};
    for (const auto& [path, change] : overrides.items()) {
        const std::string here = at + "[\"" + path + "\"]";
        SceneObject* target = path.empty() ? &nestedRoot : nestedRoot.findChild(path);
        if (!target) throw DataError(file_ + ": " + here + ": no object \"" + path + "\" in the nested prefab");
        if (!change.is_object()) throw DataError(file_ + ": " + here + ": expected an object");
        checkKeys(change, keys, file_ + ": " + here);
        if (change.contains("name")) target->name = expectString(change, "name", file_ + ": " + here);
        applySettings(*target, change, here);
        if (!change.contains("components")) continue;
        const json& components = change["components"];
        if (!components.is_object()) throw DataError(file_ + ": " + here + ".components: expected an object");
        for (const auto& [typeName, fields] : components.items()) {
            Component* component = nullptr;
            // The first component with the type name takes the change, so a second one of the same
            // type cannot be reached from here.
            for (const auto& c : target->components()) {
                if (typeName == c->typeName()) {
                    component = c.get();
                    break;
                }
            }
            const std::string spot = file_ + ": " + here + ".components." + typeName;
            if (!component) throw DataError(spot + ": the object has no such component");
            if (!fields.is_object()) throw DataError(spot + ": expected {\"fields\": {...}}");
            checkKeys(fields, {"fields", "enabled"}, spot);
            if (fields.contains("fields")) {
                // Only the fields listed are written and the others keep the prefab's values.
                // References go to refs_ as well, so their paths are looked up like those of the
                // file being built, not from the nested prefab's root.
                JsonFieldReader reader(fields["fields"], spot + ".fields", refs_);
                component->visitFields(reader);
                reader.finish();
            }
            if (fields.contains("enabled")) {
                auto* b = component->asBehaviour();
                if (!b || !fields["enabled"].is_boolean()) throw DataError(spot + ".enabled: cannot be set");
                // The component is already attached, so this is the ordinary setter and not the
                // one addComponents uses.
                b->setEnabled(fields["enabled"].get<bool>());
            }
        }
    }
}

// With a root, the path starts below it and an empty path is the root. Without one, the first part
// names a scene root: "rig/arm/hand" looks for a root "rig" and then for "arm/hand" under it.
SceneObject* ObjectBuilder::findByPath(SceneObject* root, const std::string& path) const {
    if (root) return path.empty() ? root : root->findChild(path);
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (SceneObject* r : scene_.roots()) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name, so when this one lacks the rest of the path the search goes on
        // to the next.
        if (SceneObject* found = r->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void ObjectBuilder::resolveRefs(SceneObject* root) {
    for (const PendingRef& pending : refs_) {
        SceneObject* object = findByPath(root, pending.path);
        if (!object) throw DataError(pending.where + ": no object at \"" + pending.path + "\"");
        // A field that wants an object takes it directly; other fields need a component of a type
        // they accept.
        if (pending.type.isObject) {
            pending.ref->setHandled(object);
            continue;
        }
        Handled* found = nullptr;
        // The transform is tried first, then the components in order, and the first one accepted
        // wins.
        if (pending.type.accepts(&object->transform())) found = &object->transform();
        for (const auto& c : object->components()) {
            if (found) break;
            if (pending.type.accepts(c.get())) found = c.get();
        }
        if (!found) {
            throw DataError(pending.where + ": \"" + pending.path + "\" has no component of the field's type");
        }
        pending.ref->setHandled(found);
    }
    // Emptied once all are bound, so a later call does not write through these field addresses
    // again.
    refs_.clear();
}

} // namespace deeper
