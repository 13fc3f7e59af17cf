#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace deeper {

class PhysicsBody;
class PhysicsWorld;

// What a collider holds while it lives: the Bullet shape and object and its
// place in the world. Never copied: a copied collider builds its own, so a copy
// of a runtime is a fresh one.
struct ColliderRuntime {
    ColliderRuntime();
    ColliderRuntime(const ColliderRuntime&) : ColliderRuntime() {}
    ColliderRuntime& operator=(const ColliderRuntime&) = delete;
    ~ColliderRuntime();

    PhysicsWorld* world = nullptr; // set while the collider is in a world
    // Shared by colliders whose shapes are alike: every CompoundCollider naming
    // one box set at one scale holds the same shape.
    std::shared_ptr<btCollisionShape> shape;
    Vec3 shapeScale{0.0f}; // the world scale the shape was built for
    bool shapeDirty = true;
    // The collider's own object; unused while a body carries the collider.
    std::unique_ptr<btCollisionObject> object;
    PhysicsBody* body = nullptr;
    // Follows a moving owner (a body or character body on it or above it)
    // rather than standing still; only such colliders meet static ones.
    bool moving = false;
    uint32_t id = 0;      // order of entry into the world, for a stable event order
    int slot = -1;        // index in the world's collider list
    int pendingSlot = -1; // index in the world's list of those waiting to join
};

} // namespace deeper
