// The one way a monster moves: two feelers either side of the wanted direction
// steer it towards the side with more room, and the character body slides it
// along what it still meets.
#include "monsters/Monster.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace deeper {

float Monster::castObstacleRay(Vec3 from, Vec3 direction) const {
    RaycastHit hit;
    if (!Physics::raycast(from, direction, hit, kFeelerLength)) return -1.0f;
    return hit.distance;
}

float Monster::Move(Vec3 wanted) {
    const float dt = Time::deltaTime();
    const Vec3 from = navRaycaster ? navRaycaster->position() : transform().position();
    const float r0 = castObstacleRay(from, wanted);
    const Vec3 direction = sidestepTime > 0.0f ? angleAxis(kSidestepAngle, kUp) * wanted : wanted;
    sidestepTime -= dt;
    const Vec3 dL = angleAxis(-kFeelerAngle, kUp) * direction;
    const Vec3 dR = angleAxis(kFeelerAngle, kUp) * direction;
    // A feeler that meets nothing has the whole feeler length free. (Read as -1,
    // the share below would send the monster towards the blocked side.)
    auto freeRoom = [this, from](Vec3 d) {
        const float a = castObstacleRay(from, d);
        return a < 0.0f ? kFeelerLength : a;
    };
    const float aL = freeRoom(dL);
    const float aR = freeRoom(dR);
    // Equal room goes straight on; twice the room on one side turns fully to it.
    const float t = aL > 0.0f ? std::clamp(aR * 0.5f / aL, 0.0f, 1.0f) : (aR > 0.0f ? 1.0f : 0.5f);
    const Vec3 v = dL + (dR - dL) * t;
    moveVector = v;

    const Vec3 step = normalizedOrZero(v) * moveSpeed * dt;
    if (charC) {
        charC->move(step);
    } else {
        transform().translate(step); // a figure without a body walks through everything
    }
    const Vec3 now = transform().position();
    stuck = glm::length(now - prevPos) < prevSpeed * 0.7f;
    stuckTime = stuck ? stuckTime + dt : 0.0f;
    if (stuckTime > kUnstickAfter && sidestepTime <= 0.0f) {
        sidestepTime = kSidestepTime;
        stuckTime = 0.0f;
    }
    prevSpeed = glm::length(step);
    prevPos = now;

    moveVector.y = 0.0f;
    if (glm::length(moveVector) > 0.00001f) transform().setRotation(lookRotation(moveVector));
    return r0;
}

} // namespace deeper
