#pragma once

#include "MeshFiles.h"

namespace roomgen {

// The meshes and the frame's solid boxes of the free-standing door between two
// rooms (data/prefabs/door.json): a frame that closes the gap between the rooms'
// walls round the doorway, with a housing above that hides the raised leaf, and
// the leaf itself. Measured in the
// door's own frame: x across the doorway, y through it, z up, in units of the
// door's scale, so that the leaf slides up along z.
constexpr float kDoorScale = 1.8f;
// The frame's solid parts as one shared set of boxes, named by the frame's one
// CompoundCollider in the door prefab: every door of a level shares them.
inline const char* const kDoorFrameBoxes = "colliders/kit/door_frame.json";
void addDoorMeshes(MeshFiles& meshes);

} // namespace roomgen
