#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

// One segment of a debug view (colliders, rays, routes), in world units.
struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color = Colors::white;
};

} // namespace deeper
