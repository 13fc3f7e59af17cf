// The collide-and-slide move of CharacterBody, on Bullet's convex sweeps.
//
// A move runs in three passes, the way character controllers usually do: up
// (the rising part of the motion, plus the step height when walking on the
// ground), sideways (the horizontal part, sliding along what it meets), and
// down (the falling part, the step taken back, and a short probe that finds
// the ground under the feet). The sweeps use the capsule grown by the skin
// width, so a capsule that stops where the grown one touches keeps exactly
// that gap to the geometry.
#include "platform/physics/CharacterBody.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/physics/ColliderRuntime.h"
#include "platform/physics/HookDelivery.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/backend/BulletConvert.h"
#include "platform/physics/backend/BulletLookup.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace deeper {
namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;
constexpr float kTiny = 1e-5f;
// Sweeps stop this short of contact, and a push out of an overlap goes this
// far beyond it, so that the next sweep starts clear.
constexpr float kBackOff = 1e-3f;
// How far below the feet a move still finds the ground it stands on.
constexpr float kGroundProbe = 0.01f;
// Overlaps shallower than this are contact, not penetration.
constexpr float kPenetrationTolerance = 1e-3f;
// Motions this close to parallel to a surface do not run into it.
constexpr float kGrazing = 0.01f;
// Normals pointing down more steeply than this hit the top of the capsule.
constexpr float kCeilingNormalY = -0.3f;

bool blocks(const CharacterBody& self, const Collider* other) {
    if (!other || other == &self || other->isTrigger()) return false;
    if (!Layers::collide(self.object().layer, other->object().layer)) return false;
    // Its own colliders, and those of what it carries, never stop the body.
    return !other->transform().isChildOf(self.transform());
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const CharacterBody& body, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(body), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self, colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Bullet reports a surface the capsule merely slides along, at its skin,
        // as a hit at once; such a motion cannot go into it.
        const btScalar length = normal.length();
        if (length > 1e-4f && std::fabs(normal.dot(direction)) < kGrazing * length) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const CharacterBody& self;
    btVector3 direction;
};

struct PenetrationProbe final : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const CharacterBody& body, const btCollisionObject& probeObject)
        : self(body), probe(probeObject) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self, colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        if (distance < deepest) {
            deepest = distance;
            // Bullet's normal points toward the first object of the pair.
            const btVector3 out =
                first->getCollisionObject() == &probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            push = toVec3(out) * (kBackOff - distance);
        }
        return 0.0f;
    }
    const CharacterBody& self;
    const btCollisionObject& probe;
    float deepest = -kPenetrationTolerance;
    Vec3 push{0.0f};
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

struct CharacterBody::Sweep {
    bool hit = false;
    float travel = 0.0f; // how far the capsule may go along the motion
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
    Collider* collider = nullptr;
};

CharacterBody::Sweep CharacterBody::sweep(Vec3 from, Vec3 motion) {
    Sweep result;
    const float length = glm::length(motion);
    if (length < kTiny) return result;
    const btVector3 a = toBt(from);
    const btVector3 b = toBt(from + motion);
    SweepCallback callback(*this, a, b);
    const btTransform start(btQuaternion::getIdentity(), a);
    const btTransform end(btQuaternion::getIdentity(), b);
    runtimeInternal().world->bulletInternal().convexSweepTest(&sweepShape(), start, end, callback);
    if (!callback.hasHit()) {
        result.travel = length;
        return result;
    }
    result.hit = true;
    result.travel = std::max(callback.m_closestHitFraction * length - kBackOff, 0.0f);
    Vec3 normal = normalizedOrZero(toVec3(callback.m_hitNormalWorld));
    // The face of the hit always looks back at the mover.
    if (glm::dot(normal, motion) > 0.0f) normal = -normal;
    result.normal = normal == Vec3{0.0f} ? -motion / length : normal;
    result.point = toVec3(callback.m_hitPointWorld);
    result.collider = colliderOf(callback.m_hitCollisionObject);
    return result;
}

Vec3 CharacterBody::depenetrate(Vec3 at) {
    btCollisionObject probe;
    probe.setCollisionShape(&sweepShape());
    for (int i = 0; i < kMaxDepenetration; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
        PenetrationProbe found(*this, probe);
        runtimeInternal().world->bulletInternal().contactTest(&probe, found);
        if (found.push == Vec3{0.0f}) break;
        at += found.push;
    }
    return at;
}

int CharacterBody::classify(Vec3 normal) const {
    if (normal.y >= std::cos(glm::radians(slopeLimit_)) - 1e-4f) return CollisionFlags::Below;
    if (normal.y < kCeilingNormalY) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

void CharacterBody::noteHit(const Sweep& hit, Vec3 direction, float length) {
    if (!hit.collider) return;
    hits_.push_back(CharacterBodyHit{this, hit.collider, hit.point, hit.normal, direction, length});
}

Vec3 CharacterBody::slide(Vec3 at, Vec3 motion, bool sidePass, int& flags) {
    Vec3 remaining = motion;
    Vec3 firstPlane{0.0f};
    bool havePlane = false;
    for (int i = 0; i < kMaxSlides; ++i) {
        const float length = glm::length(remaining);
        if (length < kTiny) break;
        const Vec3 direction = remaining / length;
        const Sweep hit = sweep(at, remaining);
        at += direction * hit.travel;
        if (!hit.hit) break;
        const int kind = classify(hit.normal);
        flags |= kind;
        noteHit(hit, direction, hit.travel);
        if (!sidePass && kind == CollisionFlags::Below) break; // landed
        remaining = direction * (length - hit.travel);
        Vec3 plane = hit.normal;
        if (sidePass && kind != CollisionFlags::Below) {
            // Walls and ceilings turn the walk aside, never up them.
            plane.y = 0.0f;
            plane = normalizedOrZero(plane);
            if (plane == Vec3{0.0f}) break;
        }
        remaining -= plane * glm::dot(remaining, plane);
        if (havePlane && glm::dot(remaining, firstPlane) < 0.0f) {
            // Into the first plane again: follow the crease between the two.
            const Vec3 crease = normalizedOrZero(glm::cross(firstPlane, plane));
            remaining = crease * glm::dot(remaining, crease);
        }
        if (glm::dot(remaining, motion) <= 0.0f) break; // never slide back
        firstPlane = plane;
        havePlane = true;
    }
    return at;
}

Vec3 CharacterBody::fall(Vec3 at, float length, float probe, int& flags) {
    const Sweep hit = sweep(at, Vec3{0.0f, -(length + probe), 0.0f});
    if (!hit.hit) return at - Vec3{0.0f, length, 0.0f};
    const float travel = std::min(hit.travel, length);
    at.y -= travel;
    const int kind = classify(hit.normal);
    flags |= kind;
    noteHit(hit, Vec3{0.0f, -1.0f, 0.0f}, travel);
    if (kind == CollisionFlags::Below || length - travel < kTiny) return at;
    // Too steep to stand on: what is left of the fall slides down along it.
    Vec3 rest{0.0f, -(length - travel), 0.0f};
    rest -= hit.normal * glm::dot(rest, hit.normal);
    return slide(at, rest, false, flags);
}

Vec3 CharacterBody::runMove(Vec3 start, Vec3 motion, bool allowStep, int& flags) {
    Vec3 at = start;
    const Vec3 horizontal{motion.x, 0.0f, motion.z};
    const bool walking = glm::length(horizontal) > kTiny;
    const bool stepping = allowStep && grounded_ && stepOffset_ > 0.0f && walking && motion.y <= 0.0f;
    const float rise = std::max(motion.y, 0.0f);
    const float lift = stepping ? stepOffset_ : 0.0f;
    float lifted = 0.0f;
    if (rise + lift > 0.0f) {
        const Sweep hit = sweep(at, Vec3{0.0f, rise + lift, 0.0f});
        at.y += hit.travel;
        if (hit.hit && hit.travel < rise) {
            flags |= classify(hit.normal);
            noteHit(hit, Vec3{0.0f, 1.0f, 0.0f}, hit.travel);
        }
        lifted = std::max(hit.travel - rise, 0.0f);
    }
    if (walking) at = slide(at, horizontal, true, flags);
    return fall(at, std::max(-motion.y, 0.0f) + lifted, kGroundProbe, flags);
}

int CharacterBody::move(Vec3 motion) {
    ColliderRuntime& rt = runtimeInternal();
    if (!isActiveAndEnabled() || !rt.world) return CollisionFlags::None;
    if (!finite(motion)) throw GameError("CharacterBody on \"" + object().name + "\": the motion is not finite");
    PhysicsWorld& world = *rt.world;
    world.syncTransforms();
    hits_.clear();
    Vec3 before;
    Quat upright;
    worldPoseInternal(before, upright);
    const Vec3 start = depenetrate(before);
    int flags = CollisionFlags::None;
    Vec3 end = runMove(start, motion, true, flags);
    if (!(flags & CollisionFlags::Below) && end.y > start.y + std::max(motion.y, 0.0f) + kBackOff) {
        // The step lifted the body onto something it cannot stand on (a steep
        // slope): walk that move again without stepping.
        hits_.clear();
        flags = CollisionFlags::None;
        end = runMove(start, motion, false, flags);
    }
    const Vec3 moved = end - before;
    transform().setPosition(transform().position() + moved);
    world.selfMovedInternal(*this);
    grounded_ = (flags & CollisionFlags::Below) != 0;
    flags_ = flags;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? moved / dt : Vec3{0.0f};

    // A hook may move the body again; it reports its own hits.
    const std::vector<CharacterBodyHit> hits = std::move(hits_);
    hits_.clear();
    for (const CharacterBodyHit& hit : hits) {
        sendToBehaviours(*this, "onCharacterBodyHit", [&](Behaviour& b) { b.onCharacterBodyHit(hit); });
    }
    return flags;
}

} // namespace deeper
