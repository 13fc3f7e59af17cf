#pragma once

#include <memory>
#include <string>

namespace deeper {

class Scene;

// Builds a scene from a scene file ({"objects": [...]}, path relative to the
// data folder). The new scene is made Scene::active() before its objects wake,
// so creation hooks can find each other; on a failure the previous active scene
// is restored and the error names the file and the field.
std::unique_ptr<Scene> loadSceneFile(const std::string& path);
std::unique_ptr<Scene> loadSceneJson(const std::string& text, const std::string& file);

} // namespace deeper
