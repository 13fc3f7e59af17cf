/*
 * Turns vectors by quaternions and eases values, keeping no state.
 */
#include "platform/math/standartMethods.h"

namespace deeper {

Vec3 standartMethods::rotVector(const Quat& rotation, Vec3 vect) {
    const float m = glm::length(vect);
    const Vec3 n = normalizedOrZero(vect);
    const Quat pure{0.0f, n.x, n.y, n.z}; // glm takes w first
    const Quat turned = rotation * pure * glm::inverse(rotation);
    // Conjugation keeps the length of n, so the original length goes back on here.
    return Vec3{turned.x, turned.y, turned.z} * m;
}

float standartMethods::EasingSmoothSquared(float x) {
    if (x < 0.5f) return 2.0f * x * x;
    const float rest = 1.0f - x;
    return 1.0f - 2.0f * rest * rest;
}

} // namespace deeper
