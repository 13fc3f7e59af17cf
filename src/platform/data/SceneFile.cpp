/*
 * Turns scene JSON into a Scene whose objects wake together at the end. The text is parsed and its
 * top-level keys checked before the active scene changes, so a malformed file never touches it.
 */
#include "platform/data/SceneFile.h"

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/TextAsset.h"

#include <nlohmann/json.hpp>

namespace deeper {

std::unique_ptr<Scene> loadSceneFile(const std::string& path) {
    auto text = TextAsset::loadAsset(Assets::resolve(path));
    return loadSceneJson(text->text(), path);
}

std::unique_ptr<Scene> loadSceneJson(const std::string& text, const std::string& file) {
    nlohmann::json json = JsonFile::parse(text, file);
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        throw DataError(file + ": a scene file is {\"objects\": [...]}");
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "objects" && key != "name") throw DataError(file + ": unknown key \"" + key + "\"");
    }
    auto scene = std::make_unique<Scene>(json.value("name", file));
    Scene* previous = Scene::active();
    Scene::setActive(scene.get());
    {
        // Nothing wakes until every object exists and every reference is bound.
        Scene::ActivationBatch batch(*scene);
        try {
            ObjectBuilder builder(*scene, file);
            const auto& objects = json["objects"];
            for (size_t i = 0; i < objects.size(); ++i) {
                builder.build(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
            }
            // Runs after the loop because a field in objects[0] may name something that objects[1]
            // creates.
            builder.resolveRefs(nullptr);
        } catch (...) {
            batch.discard();
            // Restored before the rethrow unwinds and frees the new scene, so the active pointer
            // does not outlive its target. On success the new scene stays active.
            Scene::setActive(previous);
            throw;
        }
    }
    return scene;
}

} // namespace deeper
