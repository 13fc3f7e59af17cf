#pragma once

// Speaks Bullet directly, so only the physics library itself may include it.
#ifndef DEEPER_PHYSICS_BACKEND
#error "platform/physics/backend/ is private to the physics library"
#endif

// Conversions between the host's maths types and Bullet's. Only the physics
// folder includes Bullet.
#include "platform/math/MathTypes.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace deeper {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

} // namespace deeper
