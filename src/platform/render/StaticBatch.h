#pragma once

#include <vector>

namespace deeper {

class MeshRenderer;
class SceneObject;

// Merges the meshes of parts that never move into one mesh per material, so that
// standing geometry built in code draws in a few calls instead of one per part
// (the room tool does the same for the rooms it writes). Each material's merged
// mesh hangs under the root, in the root's space, as a child named "Static batch";
// the merged renderers are disabled, their objects and colliders stay. A part that
// has its own copies of its materials (a lamp that glows alone) or a transparent
// material (drawn in depth order) is left as it is.
class StaticBatch {
public:
    // Returns how many merged renderers were made.
    static int combine(SceneObject& root, const std::vector<MeshRenderer*>& parts);
};

} // namespace deeper
