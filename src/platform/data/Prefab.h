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

    // The tree is fixed once the prefab is loaded: copies are made from a plan
    // read once and kept while the prefab lives (see keepCopyPlansUnder). Code
    // that changes the tree (tests, prefabs made in code) goes through
    // editableRoot or holder, which drop the plan.
    const SceneObject& root() const;
    SceneObject& editableRoot();

    static std::shared_ptr<Prefab> loadAsset(const std::filesystem::path& file);
    // Compiles JSON text; file is used in messages and for nested-prefab cycles.
    static std::shared_ptr<Prefab> fromJson(const std::string& text, const std::string& file);
    // A prefab made in code: the tree is built by the caller under holder().
    SceneObject& holder();
    Scene& holderScene();

private:
    std::unique_ptr<Scene> scene_;
    SceneObject* holder_ = nullptr;
};

} // namespace deeper
