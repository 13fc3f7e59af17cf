#pragma once

#include "platform/data/Asset.h"

#include <filesystem>
#include <memory>
#include <string>

namespace deeper {

class Scene;
class SceneObject;

// A prefab file compiled once into a template tree kept outside every running
// scene (its objects never wake). Instantiate copies the tree without JSON.
class Prefab final : public Asset {
public:
    Prefab();
    ~Prefab() override;

    const SceneObject& root() const;
    SceneObject& root();

    static std::shared_ptr<Prefab> loadAsset(const std::filesystem::path& file);
    // Compiles JSON text; file is used in messages and for nested-prefab cycles.
    static std::shared_ptr<Prefab> fromJson(const std::string& text, const std::string& file);
    // A prefab made in code: the tree is built by the caller under holder().
    SceneObject& holder();
    Scene& holderScene() { return *scene_; }

private:
    std::unique_ptr<Scene> scene_;
    SceneObject* holder_ = nullptr;
};

} // namespace deeper
