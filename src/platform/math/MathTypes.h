#pragma once

// The host's vector and rotation types: world units, y up, angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace deeper {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using IVec2 = glm::ivec2;

// Four floats in 0..1: red, green, blue, alpha.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1.0f};
} // namespace Colors

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// Rotation by Euler angles in degrees: about z, then x, then y.
Quat eulerDegrees(Vec3 degrees);
inline Quat eulerDegrees(float x, float y, float z) { return eulerDegrees(Vec3{x, y, z}); }
// Euler angles in degrees (0..360) of a rotation, the inverse of eulerDegrees.
Vec3 toEulerDegrees(const Quat& rotation);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation whose +z looks along forward with +y as close to up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Normalised vector, or zero when the vector is too short (below 0.00001).
Vec3 normalizedOrZero(Vec3 v);
// Unsigned angle between two vectors in degrees.
float angleBetween(Vec3 from, Vec3 to);
float lerpClamped(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);

} // namespace deeper
