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
class ObjectBuilder {
public:
    ObjectBuilder(Scene& target, std::string file);

    SceneObject& build(const nlohmann::json& object, Transform* parent, const std::string& jsonPath);
    // Paths are taken from root when given (prefabs), else from the scene's roots.
    void resolveRefs(SceneObject* root);

    // Layer names known to data files; the physics layer table can replace it.
    static void setLayerLookup(std::function<int(std::string_view)> lookup);
    static int layerByName(std::string_view name);

private:
    void applySettings(SceneObject& object, const nlohmann::json& json, const std::string& at);
    void addComponents(SceneObject& object, const nlohmann::json& list, const std::string& at);
    void applyOverrides(SceneObject& nestedRoot, const nlohmann::json& overrides, const std::string& at);
    SceneObject& buildNested(const nlohmann::json& json, Transform* parent, const std::string& at);
    SceneObject* findByPath(SceneObject* root, const std::string& path) const;

    Scene& scene_;
    std::string file_;
    std::vector<PendingRef> refs_;
};

} // namespace deeper
