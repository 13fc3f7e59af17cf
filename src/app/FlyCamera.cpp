/*
 * Points the map generator's player field at the "Inspection camera" object under the Templates
 * root, and leaves it untouched when the generator or that object is not found.
 */
#include "app/FlyCamera.h"

#include "level/mapGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace deeper {

void useInspectionCamera(Scene& scene) {
    SceneObject* map = scene.find("Map");
    // The templates' holder is inactive, which Scene::find does not look into.
    SceneObject* templates = nullptr;
    for (SceneObject* root : scene.roots()) {
        if (root->name == "Templates") templates = root;
    }
    mapGenerator* gen = map ? map->getComponent<mapGenerator>() : nullptr;
    Transform* camera = templates ? templates->transform().find("Inspection camera") : nullptr;
    // Tested before the camera, so a scene without a generator returns without logging an error.
    if (!gen) return;
    if (!camera) {
        Log::error("--fly: the level scene has no \"Inspection camera\" template; playing as the player");
        return;
    }
    gen->player = camera->object();
}

} // namespace deeper
