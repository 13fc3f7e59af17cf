/*
 * Answers ray and overlap queries against the current physics world. A ray is normalised and
 * clipped, then walked through Bullet's broadphase; each candidate is filtered by layer and
 * trigger, tested exactly here or by Bullet, and the hits from both routes are gathered in one
 * result object. A ray that starts inside a solid shape does not hit that shape, and both routes
 * keep to this. Overlaps use a temporary sphere that never joins the world. Without a current
 * world, queries find nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/backend/BulletConvert.h"
#include "platform/physics/backend/BulletLookup.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace deeper {

// Null when nothing was hit or the collider has since been destroyed.
SceneObject* RaycastHit::object() const {
    Collider* c = collider.get();
    return c ? &c->object() : nullptr;
}

namespace {

// Whether a point in the shape's own frame lies strictly inside it.
bool shapeContains(const btCollisionShape& shape, const btVector3& p) {
    // Pulls the surface inward, so a point on the surface or within rounding of it counts as
    // outside: a box with half 0.5 contains x only below 0.49999.
    constexpr btScalar kInside = 1e-5f;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return std::fabs(p.x()) < half.x() - kInside && std::fabs(p.y()) < half.y() - kInside &&
               std::fabs(p.z()) < half.z() - kInside;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() - kInside;
        // A radius below the tolerance turns negative, and its square would wrongly look like a
        // real size.
        return r > 0 && p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const int axis = capsule.getUpAxis();
        const btScalar halfHeight = capsule.getHalfHeight();
        btVector3 q = p;
        // Takes the straight part off the axis, leaving the offset from the nearest point of the
        // capsule's core line. With a half height of 1, a point 1.3 up keeps 0.3 and one at 0.6
        // keeps 0; the rest is a sphere test. The sign is lost, but only the length counts.
        q[axis] = std::max(std::fabs(p[axis]) - halfHeight, btScalar(0));
        const btScalar r = capsule.getRadius() - kInside;
        return r > 0 && q.length2() < r * r;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            // Each child is asked in its own frame, so compounds within compounds work too.
            const btVector3 local = compound.getChildTransform(i).invXform(p);
            if (shapeContains(*compound.getChildShape(i), local)) return true;
        }
        return false;
    }
    default:
        return false; // meshes: rays from inside meet only back faces, which do not count
    }
}

bool insideOf(const btCollisionObject& object, const btVector3& worldPoint) {
    return shapeContains(*object.getCollisionShape(), object.getWorldTransform().invXform(worldPoint));
}

// An object whose layer is out of range has no bit and so passes no mask, not even the full one.
bool wanted(const Collider* c, uint32_t mask, QueryTriggers triggers) {
    if (!c) return false;
    if ((Layers::bit(c->object().layer) & mask) == 0) return false;
    return triggers == QueryTriggers::Collide || !c->isTrigger();
}

struct Ray {
    btVector3 from;
    btVector3 to;
    float length = 0.0f;
};

// Normalises the query; false when it cannot hit anything.
bool makeRay(Vec3 origin, Vec3 direction, float maxDistance, Ray& ray) {
    const float norm = glm::length(direction);
    // An infinite maxDistance is allowed and gets clipped below. NaN needs its own test because it
    // also fails the comparison with 0.
    if (!std::isfinite(norm) || norm < 1e-6f || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || std::isnan(maxDistance) || maxDistance <= 0.0f) {
        return false;
    }
    ray.length = std::min(maxDistance, Physics::kLongestRay);
    ray.from = toBt(origin);
    // The direction may have any length but zero: (0, 0, 2) with a distance of 5 ends 5 units
    // away, not 10.
    ray.to = toBt(origin + direction / norm * ray.length);
    return true;
}

struct RayQuery final : btCollisionWorld::RayResultCallback {
    RayQuery(const Ray& r, uint32_t layerMask, QueryTriggers queryTriggers, bool every)
        : ray(r), mask(layerMask), triggers(queryTriggers), all(every) {
        // Makes Bullet skip triangles seen from behind, so a ray starting inside a closed mesh
        // leaves it without a hit.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return wanted(colliderOf(object), mask, triggers) && !insideOf(*object, ray.from);
    }

    // Both routes end here: Bullet's, whose normals may still be in the object's frame, and the
    // exact tests, whose normals are already in world space. The returned fraction tells Bullet
    // how far along the ray it still has to look.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        normal.safeNormalize();
        RaycastHit hit;
        Collider* collider = colliderOf(result.m_collisionObject);
        hit.collider = collider;
        // Fractions run from 0 to 1 over the clipped length: 0.25 of a 20 unit ray is a distance
        // of 5.
        hit.distance = result.m_hitFraction * ray.length;
        hit.point = toVec3(ray.from.lerp(ray.to, result.m_hitFraction));
        hit.normal = toVec3(normal);
        if (!all) {
            // Bullet passes only hits nearer than the closest so far.
            closest = hit;
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction;
        }
        m_collisionObject = result.m_collisionObject;
        // A mesh can report several triangles for one ray; the collider keeps one entry, its
        // nearest hit.
        auto same =
            std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider.get() == collider; });
        if (same == hits.end()) {
            hits.push_back(hit);
        } else if (hit.distance < same->distance) {
            *same = hit;
        }
        return m_closestHitFraction; // stays 1: every hit along the ray
    }

    Ray ray;
    uint32_t mask;
    QueryTriggers triggers;
    bool all;
    RaycastHit closest;
    std::vector<RaycastHit> hits;
};

// Walks Bullet's broadphase along the ray, testing boxes, spheres and compounds
// of boxes exactly here (they are nearly all the level) and every other shape
// through Bullet.
class RayWalk final : public btBroadphaseRayCallback {
public:
    explicit RayWalk(RayQuery& query) : query_(query) {
        direction_ = (query.ray.to - query.ray.from) / query.ray.length;
        for (int i = 0; i < 3; ++i) {
            // Bullet multiplies by these inverses when testing tree nodes, so an axis the ray does
            // not move along gets a huge number instead of a division by zero.
            m_rayDirectionInverse[i] = direction_[i] == 0 ? BT_LARGE_FLOAT : 1 / direction_[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this limit is in world units and keeps the walk from
        // going past the end of the ray.
        m_lambda_max = query.ray.length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than fraction 0, so when only the closest hit is asked for, the
        // other candidates need no test.
        if (!query_.all && query_.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!wanted(colliderOf(object), query_.mask, query_.triggers)) return true;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        btScalar distance = 0;
        btVector3 normal;
        switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            if (hitsBox(static_cast<const btBoxShape&>(shape), pose, distance, normal))
                report(*object, distance, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            if (hitsSphere(static_cast<const btSphereShape&>(shape), pose, distance, normal)) {
                report(*object, distance, normal);
            }
            break;
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // Mixed compounds go to Bullet, because the exact test casts each child to a box
            // without looking.
            if (!allBoxes(compound)) {
                throughBullet(*object, shape, pose);
            } else if (hitsBoxes(compound, pose, distance, normal)) {
                report(*object, distance, normal);
            }
            break;
        }
        default:
            throughBullet(*object, shape, pose);
            break;
        }
        return true;
    }

private:
    void throughBullet(btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose) {
        // Gives Bullet's route the rule that the exact tests get from rejecting an entry behind
        // the start.
        if (!insideOf(object, query_.ray.from)) {
            const btTransform from(btQuaternion::getIdentity(), query_.ray.from);
            const btTransform to(btQuaternion::getIdentity(), query_.ray.to);
            btCollisionWorld::rayTestSingle(from, to, &object, &shape, pose, query_);
        }
    }

    static bool allBoxes(const btCompoundShape& compound) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        return true;
    }

    // A compound of boxes (a room shell): the nearest of its boxes, each tested
    // exactly. The ray meets the compound once, at its first box.
    bool hitsBoxes(const btCompoundShape& compound, const btTransform& pose, btScalar& distance,
                   btVector3& normal) const {
        bool hit = false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound.getChildShape(i);
            btScalar d = 0;
            btVector3 n;
            // The child transform is relative to the compound, so the two poses are multiplied to
            // place the box in the world.
            if (hitsBox(*static_cast<const btBoxShape*>(child), pose * compound.getChildTransform(i), d, n) &&
                (!hit || d < distance)) {
                hit = true;
                distance = d;
                normal = n;
            }
        }
        return hit;
    }

    // Slabs in the box's own frame; a ray from inside enters behind its start.
    bool hitsBox(const btBoxShape& box, const btTransform& pose, btScalar& distance, btVector3& normal) const {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btVector3 o = pose.invXform(query_.ray.from);
        // For a rotation the transpose is the inverse. Lengths are kept, so distances along the
        // local ray are world distances.
        const btVector3 d = pose.getBasis().transpose() * direction_;
        btScalar enter = -BT_LARGE_FLOAT;
        btScalar leave = BT_LARGE_FLOAT;
        int face = -1;
        btScalar faceSign = 0;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to this pair of faces: it misses if it starts outside them,
            // and otherwise they set no limit.
            if (std::fabs(d[i]) < btScalar(1e-12)) {
                if (std::fabs(o[i]) > half[i]) return false;
                continue;
            }
            btScalar near = (-half[i] - o[i]) / d[i];
            btScalar far = (half[i] - o[i]) / d[i];
            if (near > far) std::swap(near, far);
            // The ray is inside the box once it has entered all three slabs, so the latest entry
            // counts and names the face hit. The normal looks against the ray: moving along +x it
            // meets the -x face.
            if (near > enter) {
                enter = near;
                face = i;
                faceSign = d[i] > 0 ? -1 : 1;
            }
            leave = std::min(leave, far);
            if (enter > leave) return false;
        }
        // With half 1 and a start at x = -5 along +x, the ray enters at 4 and leaves at 6, so the
        // distance is 4. From x = 0 it would have entered at -1, behind its start, and is turned
        // away.
        if (face < 0 || enter < 0 || enter > query_.ray.length) return false;
        btVector3 local(0, 0, 0);
        local[face] = faceSign;
        distance = enter;
        normal = pose.getBasis() * local;
        return true;
    }

    bool hitsSphere(const btSphereShape& sphere, const btTransform& pose, btScalar& distance, btVector3& normal) const {
        const btScalar r = sphere.getRadius();
        const btVector3 o = query_.ray.from - pose.getOrigin();
        const btScalar b = o.dot(direction_);
        const btScalar c = o.length2() - r * r;
        // With a unit direction the quadratic loses its leading factor. For radius 1 and a start 5
        // away, aimed at the centre, b is -5, c is 24 and disc is 1, so t is 5 - 1 = 4.
        const btScalar disc = b * b - c;
        if (disc < 0) return false;
        const btScalar t = -b - std::sqrt(disc);
        // The smaller root is the entry point; it is negative when the ray starts inside or the
        // sphere lies behind.
        if (t < 0 || t > query_.ray.length) return false;
        distance = t;
        normal = (o + direction_ * t) / r;
        return true;
    }

    void report(const btCollisionObject& object, btScalar distance, const btVector3& normal) {
        const btScalar fraction = distance / query_.ray.length;
        // The result object takes any hit it is given as the new closest, so farther ones have to
        // be stopped here. At equal distances the first one reported stays.
        if (!query_.all && fraction >= query_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult result(&object, nullptr, normal, fraction);
        query_.addSingleResult(result, true);
    }

    RayQuery& query_;
    btVector3 direction_;
};

struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject& probeObject, uint32_t layerMask, QueryTriggers queryTriggers)
        : probe(probeObject), mask(layerMask), triggers(queryTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wanted(colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        // Bullet may pass the pair in either order, so the probe is told apart by address.
        const btCollisionObject* other =
            first->getCollisionObject() == &probe ? second->getCollisionObject() : first->getCollisionObject();
        Collider* c = colliderOf(other);
        // One collider can give several contact points but is listed once.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0.0f;
    }

    const btCollisionObject& probe;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;
};

// The raycasts and the sphere overlap fetch their world here, so transforms are synced before
// anything is searched. Gravity calls skip this, as they look at no object.
PhysicsWorld* readyWorld() {
    PhysicsWorld* world = PhysicsWorld::current();
    if (world) world->syncTransforms();
    return world;
}

} // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    // Cleared first, so that a miss or a bad query never leaves an older hit in the caller's
    // hands.
    hit = RaycastHit{};
    Ray ray;
    PhysicsWorld* world = readyWorld();
    if (!world || !makeRay(origin, direction, maxDistance, ray)) return false;
    RayQuery query(ray, layerMask, triggers, false);
    RayWalk walk(query);
    world->bulletInternal().getBroadphase()->rayTest(ray.from, ray.to, walk);
    if (!query.hasHit()) return false;
    hit = query.closest;
    return true;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
    Ray ray;
    PhysicsWorld* world = readyWorld();
    if (!world || !makeRay(origin, direction, maxDistance, ray)) return {};
    RayQuery query(ray, layerMask, triggers, true);
    RayWalk walk(query);
    world->bulletInternal().getBroadphase()->rayTest(ray.from, ray.to, walk);
    // Hits arrive in the order the broadphase visits objects, which says nothing about distance.
    std::sort(query.hits.begin(), query.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A member of a local is not moved on return by itself, so without the move the list would be
    // copied.
    return std::move(query.hits);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = readyWorld();
    // A radius of 0 is allowed; negative, infinite and NaN ones find nothing.
    if (!world || !std::isfinite(radius) || radius < 0.0f) return {};
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // The probe keeps a bare pointer to the sphere, so both have to live until the contact test is
    // done.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapQuery query(probe, layerMask, triggers);
    world->bulletInternal().contactTest(&probe, query);
    return std::move(query.found);
}

void Physics::syncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->syncTransforms();
}

Vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->gravity() : Vec3{0.0f};
}

// Without a current world the value is dropped, not kept for a later one.
void Physics::setGravity(Vec3 gravity) {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->setGravity(gravity);
}

} // namespace deeper
