// The last step of the player's update: what usable object the player looks at.
#include "objects/useButton.h"
#include "platform/math/standartMethods.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/testPlayer.h"

namespace deeper {

namespace {

constexpr float kLineOfSight = 3.0f; // reach of the ray that checks a candidate is in view
constexpr float kFarthest = 100.0f;  // nothing farther than this from the search point is chosen

bool usable(const SceneObject& o) {
    for (const char* tag : {"activeItem", "controller", "button", "throwable", "door"}) {
        if (o.compareTag(tag)) return true;
    }
    return false;
}

} // namespace

void testPlayer::useTargetSearch() {
    useButton* button = useBut.get();
    if (!button) return; // a scene without the interface (a bench) has nothing to offer
    const Transform& eye = camTransform();
    const Vec3 origin = eye.position();
    const Vec3 forward = standartMethods::rotVector(eye.rotation(), kForward);
    useRayHit = RaycastHit{};
    const Vec3 searchPoint =
        Physics::raycast(origin, forward, useRayHit, handsLength) ? useRayHit.point : origin + forward * handsLength;

    SceneObject* best = nullptr;
    float bestDistance = kFarthest;
    for (Collider* candidate : Physics::overlapSphere(searchPoint, usableObjectsSearchRadius)) {
        SceneObject& o = candidate->object();
        if (!usable(o)) continue;
        const Vec3 at = o.transform().position();
        // Only what the player can see from the eye: the first collider on the way must be the candidate.
        useRayHit = RaycastHit{};
        if (!Physics::raycast(origin, at - origin, useRayHit, kLineOfSight)) continue;
        if (useRayHit.collider.get() != candidate) continue;
        const float d = glm::distance(at, searchPoint);
        if (d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    button->actionAvailable(best);
}

} // namespace deeper
