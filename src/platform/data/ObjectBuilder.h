#pragma once

#include "platform/data/JsonFieldReader.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

class Scene;
class SceneObject;
class Transform;

// Builds object trees from the JSON of a prefab or scene file into a scene, then
// binds the references the fields named.
//
// Data files are outside data: objects nest at most kMaxDepth levels (children
// and nested prefabs together), and the JSON itself at most kMaxJsonDepth, so a
// hostile file is refused with its name instead of exhausting the stack.
class ObjectBuilder {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxJsonDepth = 256;

    ObjectBuilder(Scene& target, std::string file);

    SceneObject& build(const nlohmann::json& object, Transform* parent, const std::string& jsonPath);
    // Raises DataError naming `file` when the text nests arrays and objects deeper
    // than kMaxJsonDepth; run before parsing, since the parsed tree is freed by
    // recursion.
    static void checkJsonDepth(std::string_view text, const std::string& file);
    // Paths are taken from root when given (prefabs), else from the scene's roots.
    void resolveRefs(SceneObject* root);

    // Layer names known to data files; the physics layer table can replace it.
    static void setLayerLookup(std::function<int(std::string_view)> lookup);
    static int layerByName(std::string_view name);

private:
    // Where an object is in the file: a chain up to the root, turned into text
    // only when a message needs it, so deep trees cost no long strings.
    struct Place {
        const Place* parent = nullptr;
        const std::string* root = nullptr; // the root's own text ("root", "objects[3]")
        size_t child = 0;
        std::string str() const;
    };

    SceneObject& buildAt(const nlohmann::json& object, Transform* parent, const Place& place);
    void buildChildren(const nlohmann::json& object, Transform& parent, const Place& place);
    SceneObject& buildNested(const nlohmann::json& json, Transform* parent, const Place& place);
    void applySettings(SceneObject& object, const nlohmann::json& json, const std::string& at);
    void addComponents(SceneObject& object, const nlohmann::json& list, const std::string& at);
    void applyOverrides(SceneObject& nestedRoot, const nlohmann::json& overrides, const std::string& at);
    SceneObject* findByPath(SceneObject* root, const std::string& path) const;

    Scene& scene_;
    std::string file_;
    std::vector<PendingRef> refs_;
    int depth_ = 0;
};

} // namespace deeper
