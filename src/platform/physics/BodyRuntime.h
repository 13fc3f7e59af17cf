#pragma once

#include "platform/math/MathTypes.h"

#include <memory>

class btCompoundShape;
class btRigidBody;

namespace deeper {

class Collider;
class PhysicsWorld;

// What a body holds while it lives; never copied: a copy of a runtime is a
// fresh one, and a copied body builds its own.
struct BodyRuntime {
    BodyRuntime();
    BodyRuntime(const BodyRuntime&) : BodyRuntime() {}
    BodyRuntime& operator=(const BodyRuntime&) = delete;
    ~BodyRuntime();

    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;            // the collider it carries
    std::unique_ptr<btRigidBody> rigid;      // exists while it carries one
    std::unique_ptr<btCompoundShape> offset; // wraps a collider whose center is off the origin
    Vec3 velocity{0.0f};                     // kept while there is no Bullet body
    Vec3 angularVelocity{0.0f};
    Vec3 velocityBeforeStep{0.0f};
    int slot = -1;        // index in the world's body list
    int pendingSlot = -1; // index in the world's list of those waiting to join
};

} // namespace deeper
