/*
 * Overwrites each entry of the generator's monster list with one shared empty object and keeps the
 * list's length, so a pick by index still has the same range.
 */
#include "app/MonsterFreeLevel.h"

#include "level/mapGenerator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace deeper {

void leaveMonstersOut(Scene& scene) {
    SceneObject* map = scene.find("Map");
    mapGenerator* gen = map ? map->getComponent<mapGenerator>() : nullptr;
    if (!gen || gen->monster.empty()) return;
    // The templates' holder is inactive, so the stand-in never wakes there.
    SceneObject* templates = nullptr;
    for (SceneObject* root : scene.roots()) {
        if (root->name == "Templates") templates = root;
    }
    SceneObject& standIn = scene.create("No monster", templates);
    if (!templates) standIn.setActive(false);
    for (Ref<SceneObject>& m : gen->monster) m = standIn;
}

} // namespace deeper
