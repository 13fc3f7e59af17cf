#pragma once

#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {

class Collider;
class PhysicsBody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};       // out of the other collider, toward the one receiving the event
    float separation = 0.0f; // negative while the two overlap
};

// What a behaviour learns when its object starts or stops touching another.
// The pointers are valid for the duration of the hook.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    SceneObject* object = nullptr; // its object
    PhysicsBody* body = nullptr;   // its body, when it has one
    // Velocity of this object's body relative to the other's, taken before the
    // step that brought them together (at the end: as they part).
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts; // empty in an end event

    Vec3 normal() const { return contacts.empty() ? Vec3{0.0f} : contacts.front().normal; }
};

} // namespace deeper
