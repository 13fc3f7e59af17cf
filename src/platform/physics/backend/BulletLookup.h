#pragma once

// Speaks Bullet directly, so only the physics library itself may include it.
#ifndef DEEPER_PHYSICS_BACKEND
#error "platform/physics/backend/ is private to the physics library"
#endif

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace deeper {

class Collider;

// Every Bullet object the world holds points back at the collider it stands for;
// the temporary shapes of queries point at nothing.
inline Collider* colliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

} // namespace deeper
