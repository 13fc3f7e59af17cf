#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

// Shared static helpers of the game.
class standartMethods {
public:
    // vect turned by rotation, through the pure quaternion of its direction; a
    // vector too short to normalise gives zero.
    static Vec3 rotVector(const Quat& rotation, Vec3 vect);
    // Quadratic ease in and out: 2x² below one half, else 1 − 2(1 − x)².
    static float EasingSmoothSquared(float x);
};

} // namespace deeper
