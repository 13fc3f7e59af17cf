#include "DoorKit.h"

#include "Shell.h"

#include <cmath>

namespace roomgen {
namespace {

// The frame's solid boxes are given to a tenth of a millimetre of the door's
// units, as they always were in the door prefab, so the frame stands where it
// stood to the bit.
float doorUnits(float world) { return std::round(world / kDoorScale * 10000.0f) / 10000.0f; }

// A box given in world units across (x), through (y) and up (z) the doorway;
// a solid one is also one of the frame's colliders.
void part(Shell& shell, Json* solids, float cx, float cy, float cz, float sx, float sy, float sz,
          const std::string& material) {
    const float k = 1.0f / kDoorScale;
    shell.box({cx * k, cy * k, cz * k}, {sx * k, sy * k, sz * k}, material, false);
    if (!solids) return;
    auto units = [](float x, float y, float z) { return Json::array({doorUnits(x), doorUnits(y), doorUnits(z)}); };
    solids->push_back(Json{{"center", units(cx, cy, cz)}, {"size", units(sx, sy, sz)}});
}

} // namespace

void addDoorMeshes(MeshFiles& meshes) {
    const std::string indicator = "materials/common/door_indicator.json";
    const std::string frame = "materials/door/frame.json";
    const std::string hazard = "materials/common/hazard.json";
    Shell f;
    Json solids = Json::array();
    part(f, nullptr, 0.0f, 0.0f, 2.46f, 0.6f, 0.94f, 0.08f, indicator); // the light strip over the doorway, both faces
    part(f, &solids, -0.95f, 0.0f, 1.3f, 0.3f, 0.9f, 2.6f, frame);
    part(f, &solids, 0.95f, 0.0f, 1.3f, 0.3f, 0.9f, 2.6f, frame);
    part(f, &solids, 0.0f, 0.0f, 2.45f, 1.6f, 0.9f, 0.3f, frame);
    part(f, &solids, 0.0f, 0.0f, 3.8f, 2.2f, 0.38f, 2.4f, frame);
    part(f, &solids, 0.0f, 0.0f, -0.0975f, 2.2f, 0.9f, 0.205f, frame);
    for (float x : {-0.85f, 0.85f}) part(f, nullptr, x, 0.0f, 1.15f, 0.1f, 0.92f, 2.3f, hazard);
    meshes.put("meshes/kit/door_frame.json", f.meshJson());
    meshes.put(kDoorFrameBoxes, Json{{"boxes", solids}});

    Shell leaf;
    part(leaf, nullptr, 0.0f, 0.0f, 1.16f, 1.64f, 0.08f, 2.32f, "materials/door/leaf.json");
    part(leaf, nullptr, 0.0f, 0.0f, 0.13f, 1.64f, 0.09f, 0.26f, hazard);
    part(leaf, nullptr, 0.0f, 0.0f, 1.6f, 0.5f, 0.1f, 0.06f, hazard);
    meshes.put("meshes/kit/door_leaf.json", leaf.meshJson());
}

} // namespace roomgen
