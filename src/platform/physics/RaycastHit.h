#pragma once

#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

namespace deeper {

class Collider;
class SceneObject;

// Whether a query reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider; // reads as none once the collider is destroyed
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;

    // The hit collider's object, or nullptr when nothing was hit.
    SceneObject* object() const;
};

} // namespace deeper
