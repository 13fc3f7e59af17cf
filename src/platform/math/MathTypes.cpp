/*
 * Builds and takes apart rotations in the y-up axes of the header, with a few guarded scalar and
 * vector helpers. Inputs without a direction mostly yield a neutral result instead of NaN.
 */
#include "platform/math/MathTypes.h"

#include <algorithm>
#include <cmath>

namespace deeper {

Quat eulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of qy * qx * qz, read from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the sine past 1, where asin gives NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At x = ±90 degrees, y and z turn about the same line, so z is set to 0 and y takes the
        // whole turn: (90, 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        return d < 0.0f ? d + 360.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

// The axis may have any length except zero.
Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalizedOrZero(forward);
    if (f == Vec3{0.0f}) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 r = glm::cross(up, f);
    // Up parallel to forward gives no sideways axis, so another reference is crossed, chosen not
    // to be parallel as well.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

Vec3 normalizedOrZero(Vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vec3{0.0f};
}

float angleBetween(Vec3 from, Vec3 to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    const float c = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float moveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace deeper
