#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace deeper {

class Collider;

// Every Bullet object the world holds points back at the collider it stands for;
// the temporary shapes of queries point at nothing.
inline Collider* colliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

} // namespace deeper
