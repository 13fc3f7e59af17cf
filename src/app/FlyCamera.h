#pragma once

namespace deeper {

class Scene;

// With --fly: the level spawns the free-flying inspection camera instead of the
// player. Called on every level scene before its first frame; a scene without a
// generator or without the camera template is left as it is.
void useInspectionCamera(Scene& scene);

} // namespace deeper
