#pragma once

#include "MeshFiles.h"

namespace roomgen {

// The meshes of the free-standing door between two rooms (data/prefabs/door.json):
// a frame that closes the gap between the rooms' walls round the doorway, with a
// housing above that hides the raised leaf, and the leaf itself. Measured in the
// door's own frame: x across the doorway, y through it, z up, in units of the
// door's scale, so that the leaf slides up along z.
constexpr float kDoorScale = 1.8f;
void addDoorMeshes(MeshFiles& meshes);

} // namespace roomgen
