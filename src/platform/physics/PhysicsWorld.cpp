/*
 * Keeps a Bullet world in step with the game's colliders and bodies. Newcomers wait in pending
 * lists until a step, a sync or another call that needs them joins them, bodies before colliders.
 * A joined collider is either carried by a body, as the shape of its rigid body, or stands alone
 * as a collision object of its own. Each step takes up moved transforms, simulates, writes the
 * awake bodies' poses back and then updates the contacts. Transform stamps tell which colliders
 * have moved, so those at rest cost little.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyRuntime.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRuntime.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/backend/BulletConvert.h"
#include "platform/physics/backend/BulletLookup.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace deeper {
namespace {

// The world constructed last; a destroyed world clears it only if it still points to itself.
PhysicsWorld* currentWorld = nullptr;

// Waiting lists join at the next step; parts that leave before it leave nulls, and
// a process that builds levels without stepping (a sweep, a tool) must not keep
// one for every part it ever enabled.
template <class T>
void dropTrailingNulls(std::vector<T*>& list) {
    while (!list.empty() && !list.back()) list.pop_back();
}

constexpr float kFriction = 0.6f;
// How long a body must stay nearly still before it falls asleep.
constexpr float kSleepDelay = 1.0f;

// Bullet only ever compares pairs that this lets through. Static colliders never
// meet each other; colliders that merely follow a moving owner meet others only
// to report trigger overlaps; a dynamic body meets everything its layer collides
// with.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        Collider* a = colliderOf(o0);
        Collider* b = colliderOf(o1);
        // An object that belongs to no collider is not filtered here.
        if (!a || !b) return true;
        if (&a->object() == &b->object()) return false;
        if (o0->isStaticObject() && o1->isStaticObject()) return false;
        const bool dynamic = !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
        // Without a dynamic body in the pair nothing can be pushed, so only a trigger makes it
        // worth comparing: a kinematic platform is let through against a static trigger but not
        // against a static wall.
        if (!dynamic && !a->isTrigger() && !b->isTrigger()) return false;
        return Layers::collide(a->object().layer, b->object().layer);
    }
};

// Collects Bullet's wireframes into the caller's list.
class LineCollector final : public btIDebugDraw {
public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        if (out) out->push_back(DebugLine{toVec3(from), toVec3(to), Color{color.x(), color.y(), color.z(), 1.0f}});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }

    std::vector<DebugLine>* out = nullptr; // set while the world draws
};

// Drag as a per-second loss, the way Bullet damps, from the usual per-step drag.
float dampingFor(float drag) {
    // A drag of 2 at a step of 0.02 s leaves 0.96 of the speed per step, and 0.96 to the power of
    // 50 leaves about 0.13 after a second, so the damping is about 0.87. Bullet raises 1 - damping
    // to the power of the step, which gives 0.96 again. A drag of 50 or more leaves nothing at
    // that step.
    const float perStep = std::clamp(1.0f - drag * Time::fixedDeltaTime(), 0.0f, 1.0f);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / Time::fixedDeltaTime()), 0.0f, 1.0f);
}

// Follows a body or a character body rather than standing still.
bool movesWithOwner(const Collider& collider) {
    if (dynamic_cast<const CharacterBody*>(&collider)) return true;
    return collider.getComponentInParent<PhysicsBody>() || collider.getComponentInParent<CharacterBody>();
}

// Fills the gap with the last body, so removal needs no search but does not keep the order: taking
// slot 1 of 4 moves the body from slot 3 there. Removing the last body just writes it over itself.
// The caller clears the removed body's own slot afterwards.
void removeSlot(std::vector<PhysicsBody*>& list, PhysicsBody& body) {
    const int slot = body.runtimeInternal().slot;
    list[static_cast<size_t>(slot)] = list.back();
    list[static_cast<size_t>(slot)]->runtimeInternal().slot = slot;
    list.pop_back();
}

// Bullet's pools hold 4,096 contacts and pair algorithms up front, 4.4 MB that a
// level never fills: its touching pairs are the player's, the monsters' and the
// few items awake at a time. Past the pool Bullet allocates each one as needed.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

} // namespace

// The order of the members matters: the world is built from those above it and, being last, is
// destroyed before them.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    LineCollector lines;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
    // Replaces Bullet's test of filter groups and masks, so the groups passed when objects are
    // added decide nothing; PairFilter does.
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Pairs are looked for once per step, not on every add or move: a level adds
    // thousands of colliders in one frame, and each would otherwise be compared with
    // everything near it there and then.
    bt_->broadphase.m_deferedcollide = true;
    bt_->world.setGravity(toBt(gravity_));
    // Static colliders keep their boxes until they are moved; only what is awake
    // is refreshed each step.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.setDebugDrawer(&bt_->lines);
    // A Bullet global, shared by every world in the process.
    gDeactivationTime = kSleepDelay;
    currentWorld = this;
}

// Waiting parts have nothing in Bullet and are only released. Bodies go before colliders, because
// removeBody puts a carried collider back as a standalone object, which the collider loop then
// detaches. Each part's world pointer is cleared, so its own later removal does not reach a dead
// world.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : pendingColliders_) {
        if (!c) continue;
        c->runtimeInternal().world = nullptr;
        c->runtimeInternal().pendingSlot = -1;
    }
    for (PhysicsBody* b : pendingBodies_) {
        if (!b) continue;
        b->runtimeInternal().world = nullptr;
        b->runtimeInternal().pendingSlot = -1;
    }
    contacts_->clear();
    while (!bodies_.empty()) removeBody(*bodies_.back());
    while (!colliders_.empty()) {
        Collider& c = *colliders_.back().collider;
        detachStandalone(c);
        colliders_.pop_back();
        c.runtimeInternal().world = nullptr;
        c.runtimeInternal().slot = -1;
    }
    if (currentWorld == this) currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return currentWorld; }

btDiscreteDynamicsWorld& PhysicsWorld::bulletInternal() {
    joinPendingInternal();
    return bt_->world;
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    bt_->world.setGravity(toBt(gravity));
    // Bullet hands a new gravity only to bodies that are awake, so sleeping ones get it here and
    // are woken to react to it. Bodies still waiting take the world's gravity when they are added.
    for (PhysicsBody* body : bodies_) {
        btRigidBody* rigid = body->runtimeInternal().rigid.get();
        if (rigid && body->useGravity() && !body->isKinematic()) {
            rigid->setGravity(toBt(gravity));
            rigid->activate(true);
        }
    }
}

void PhysicsWorld::step(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    syncTransforms();
    // Saved now because the solver changes velocities as it resolves contacts.
    for (PhysicsBody* body : bodies_) body->runtimeInternal().velocityBeforeStep = body->velocity();
    // With zero substeps Bullet advances by exactly dt in a single step, without saving up time or
    // interpolating poses.
    bt_->world.stepSimulation(dt, 0);
    writeBackBodies();
    contacts_->update(bt_->dispatcher);
}

void PhysicsWorld::writeBackBodies() {
    // Nothing but the bodies moves transforms here: when the world was in step
    // before, bringing the bodies' own trees up to date keeps it so.
    const bool inSync = syncedStamp_ == Transform::latestStamp();
    for (PhysicsBody* body : bodies_) {
        BodyRuntime& rt = body->runtimeInternal();
        // A kinematic body's transform is the source of its pose, and a sleeping body has no new
        // pose to write.
        if (!rt.rigid || body->isKinematic() || !rt.rigid->isActive()) continue;
        const btTransform& pose = rt.rigid->getWorldTransform();
        Transform& t = body->transform();
        t.setPosition(toVec3(pose.getOrigin()));
        t.setRotation(toQuat(pose.getRotation()));
        // The body moved its own transform: not a teleport.
        markSynced(*rt.collider);
        // Colliders on child objects moved along with the body, so their Bullet objects must
        // follow.
        if (inSync) syncSubtree(*rt.collider);
    }
    // If something else had moved before, the old stamp stays, so that the next syncTransforms
    // still looks for it.
    if (inSync) syncedStamp_ = Transform::latestStamp();
}

void PhysicsWorld::syncTransforms() {
    joinPendingInternal();
    const uint64_t latest = Transform::latestStamp();
    // The latest stamp covers all transforms, so when nothing has moved anywhere this one
    // comparison replaces the walk over all colliders.
    if (latest == syncedStamp_) return;
    syncedStamp_ = latest;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i].transform->worldStamp() != colliders_[i].seen) syncCollider(*colliders_[i].collider);
    }
}

// Takes up only the mover's own tree. The world's stamp advances only if it was in step on entry;
// otherwise moves elsewhere would be missed by the next syncTransforms.
void PhysicsWorld::selfMovedInternal(Collider& mover) {
    joinPendingInternal();
    const bool inSync = syncedStamp_ == Transform::latestStamp();
    syncSubtree(mover);
    if (inSync) syncedStamp_ = Transform::latestStamp();
}

void PhysicsWorld::syncSubtree(Collider& root) {
    for (Collider* c : root.object().getComponentsInChildren<Collider>()) {
        // A collider that is still waiting has no entry to sync; it takes its pose when it joins.
        if (c->runtimeInternal().world == this && c->runtimeInternal().pendingSlot < 0) syncCollider(*c);
    }
}

// The collider must have joined, since its slot is used as an index unchecked.
void PhysicsWorld::markSynced(Collider& collider) {
    Entry& e = colliders_[static_cast<size_t>(collider.runtimeInternal().slot)];
    e.seen = e.transform->worldStamp();
}

void PhysicsWorld::syncCollider(Collider& collider) {
    ColliderRuntime& rt = collider.runtimeInternal();
    const Transform& t = collider.transform();
    Entry& entry = colliders_[static_cast<size_t>(rt.slot)];
    if (entry.seen == t.worldStamp()) return;
    entry.seen = t.worldStamp();
    // The shape was made for one scale, so a change of size needs a full refresh and not just a
    // new pose.
    if (glm::abs(t.lossyScale()) != rt.shapeScale) {
        refreshCollider(collider);
        return;
    }
    // A carried collider sits on the body's own object, so the object's pose is the body's pose;
    // the collider's centre is already in the offset shape. The rigid body exists here because
    // carry sets the link and builds it together.
    if (PhysicsBody* body = rt.body) {
        btRigidBody& rigid = *body->runtimeInternal().rigid;
        const btTransform pose = toBt(t.position(), t.rotation());
        rigid.setWorldTransform(pose);
        // A kinematic body keeps its previous pose so that Bullet derives the
        // velocity it pushes with; a dynamic one is teleported.
        if (!body->isKinematic()) {
            rigid.setInterpolationWorldTransform(pose);
            rigid.activate(true);
        }
        bt_->world.updateSingleAabb(&rigid);
        return;
    }
    Vec3 position;
    Quat rotation;
    collider.worldPoseInternal(position, rotation);
    rt.object->setWorldTransform(toBt(position, rotation));
    // Bullet does not refresh the boxes of sleeping objects by itself, so without this a moved
    // static collider would still be looked for at its old place.
    bt_->world.updateSingleAabb(rt.object.get());
}

void PhysicsWorld::addCollider(Collider& collider) {
    ColliderRuntime& rt = collider.runtimeInternal();
    // A second call is ignored, also while the collider is still waiting.
    if (rt.world) return;
    rt.world = this;
    rt.id = nextColliderId_++;
    // Remembered so that removeCollider can blank the place without searching for it.
    rt.pendingSlot = static_cast<int>(pendingColliders_.size());
    pendingColliders_.push_back(&collider);
    ++pendingColliderCount_;
}

void PhysicsWorld::joinPendingInternal() {
    if (pendingColliders_.empty() && pendingBodies_.empty()) return;
    // Bodies first, so that each collider finds the body that carries it. Joining
    // runs no hooks, so nothing is added to the lists while they are walked; they
    // keep their capacity for the next frame's newcomers.
    for (PhysicsBody* body : pendingBodies_) {
        if (body) joinBody(*body);
    }
    pendingBodies_.clear();
    for (Collider* collider : pendingColliders_) {
        if (collider) joinCollider(*collider);
    }
    pendingColliders_.clear();
    pendingColliderCount_ = 0;
}

void PhysicsWorld::joinCollider(Collider& collider) {
    ColliderRuntime& rt = collider.runtimeInternal();
    rt.pendingSlot = -1;
    // The entry and slot must exist before attaching, because both ways of attaching end in
    // markSynced, which looks up the entry and replaces its stamp of 0.
    rt.slot = static_cast<int>(colliders_.size());
    colliders_.push_back(Entry{&collider, &collider.transform(), 0});
    if (PhysicsBody* body = carrierFor(collider)) {
        carry(*body, collider);
    } else {
        attachStandalone(collider);
    }
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderRuntime& rt = collider.runtimeInternal();
    if (rt.world != this) return;
    if (rt.pendingSlot >= 0) {
        // Blanked rather than erased, so that the places remembered by the other waiting colliders
        // stay right.
        pendingColliders_[static_cast<size_t>(rt.pendingSlot)] = nullptr;
        --pendingColliderCount_;
        rt.pendingSlot = -1;
        rt.world = nullptr;
        dropTrailingNulls(pendingColliders_);
        return;
    }
    contacts_->colliderRemoved(collider);
    if (rt.body) {
        // The body stays in the world without a Bullet body, and its velocity is kept in its
        // runtime.
        dropCarried(*rt.body);
    } else {
        detachStandalone(collider);
    }
    const auto slot = static_cast<size_t>(rt.slot);
    // The last entry fills the gap, and its collider must learn its new slot. The removed
    // collider's slot is cleared only afterwards, since it may itself be the last.
    colliders_[slot] = colliders_.back();
    colliders_[slot].collider->runtimeInternal().slot = rt.slot;
    colliders_.pop_back();
    rt.world = nullptr;
    rt.slot = -1;
}

// Takes the collider out of Bullet and puts it back with its present shape and settings. The
// carrier is chosen anew, so a collider that has become a trigger leaves its body and stands
// alone, and one that stops being a trigger can be carried again. Its slot and id do not change.
void PhysicsWorld::refreshCollider(Collider& collider) {
    ColliderRuntime& rt = collider.runtimeInternal();
    if (rt.world != this || rt.pendingSlot >= 0) return;
    contacts_->colliderReset(collider);
    if (PhysicsBody* body = rt.body) {
        dropCarried(*body);
        // dropCarried has freed the body, so carrierFor can offer it again.
        if (carrierFor(collider) == body) {
            carry(*body, collider);
            return;
        }
    } else {
        detachStandalone(collider);
    }
    if (PhysicsBody* body = carrierFor(collider)) {
        carry(*body, collider);
    } else {
        attachStandalone(collider);
    }
}

// Finds the body on the collider's own object that may carry it, or nullptr if it must stand
// alone. Triggers and character bodies are not carried. A body carries one collider at a time:
// while it has one, other colliders on the object get nullptr here.
PhysicsBody* PhysicsWorld::carrierFor(Collider& collider) const {
    if (collider.isTrigger() || !collider.canBeCarriedInternal()) return nullptr;
    if (dynamic_cast<CharacterBody*>(&collider)) return nullptr;
    PhysicsBody* body = collider.getComponent<PhysicsBody>();
    if (!body) return nullptr;
    const BodyRuntime& brt = body->runtimeInternal();
    if (brt.world != this || (brt.collider && brt.collider != &collider)) return nullptr;
    return body;
}

void PhysicsWorld::attachStandalone(Collider& collider) {
    ColliderRuntime& rt = collider.runtimeInternal();
    collider.ensureShapeInternal();
    if (!rt.object) rt.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *rt.object;
    o.setCollisionShape(rt.shape.get());
    o.setUserPointer(&collider);
    rt.moving = movesWithOwner(collider);
    // The object is reused when a collider is attached again, so flags from its last use are
    // cleared first.
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= rt.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found, but nothing is pushed apart.
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(kFriction);
    Vec3 position;
    Quat rotation;
    collider.worldPoseInternal(position, rotation);
    o.setWorldTransform(toBt(position, rotation));
    // What stands still sleeps, so that Bullet neither refreshes its box nor
    // compares it with other sleepers every step.
    o.forceActivationState(rt.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Added last, because Bullet takes the object's box from its shape and pose at this moment.
    bt_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    markSynced(collider);
}

void PhysicsWorld::detachStandalone(Collider& collider) {
    btCollisionObject* o = collider.runtimeInternal().object.get();
    // The broadphase handle is set only while the object is in the world, so detaching twice, or
    // before attaching, does nothing.
    if (o && o->getBroadphaseHandle()) bt_->world.removeCollisionObject(o);
}

void PhysicsWorld::addBody(PhysicsBody& body) {
    BodyRuntime& rt = body.runtimeInternal();
    if (rt.world) return;
    rt.world = this;
    rt.pendingSlot = static_cast<int>(pendingBodies_.size());
    pendingBodies_.push_back(&body);
}

void PhysicsWorld::joinBody(PhysicsBody& body) {
    BodyRuntime& rt = body.runtimeInternal();
    rt.pendingSlot = -1;
    rt.slot = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    std::vector<Collider*> own;
    body.object().getComponents(own);
    for (Collider* c : own) {
        ColliderRuntime& crt = c->runtimeInternal();
        // Waiting colliders are left to joinCollider, which asks for a carrier itself once the
        // bodies have joined.
        if (crt.world != this || crt.body || crt.pendingSlot >= 0) continue;
        if (!rt.collider && carrierFor(*c) == &body) {
            // The collider already stands alone in Bullet; it must leave first, or it would be
            // there twice.
            detachStandalone(*c);
            contacts_->colliderReset(*c);
            carry(body, *c);
        } else if (!crt.moving) {
            // It stood still; now it moves with the body.
            refreshCollider(*c);
        }
    }
}

void PhysicsWorld::removeBody(PhysicsBody& body) {
    BodyRuntime& rt = body.runtimeInternal();
    if (rt.world != this) return;
    if (rt.pendingSlot >= 0) {
        pendingBodies_[static_cast<size_t>(rt.pendingSlot)] = nullptr;
        rt.pendingSlot = -1;
        rt.world = nullptr;
        dropTrailingNulls(pendingBodies_);
        return;
    }
    // The collider outlives the body's membership: it keeps its slot and goes back to standing
    // alone.
    if (Collider* c = rt.collider) {
        dropCarried(body);
        contacts_->colliderReset(*c);
        attachStandalone(*c);
    }
    removeSlot(bodies_, body);
    rt.world = nullptr;
    rt.slot = -1;
}

// Rebuilds the Bullet body so that changed settings take effect. The velocity survives, since
// dropCarried saves it in the runtime and buildRigid restores it.
void PhysicsWorld::refreshBody(PhysicsBody& body) {
    BodyRuntime& rt = body.runtimeInternal();
    if (rt.world != this || rt.pendingSlot >= 0 || !rt.collider) return;
    Collider& c = *rt.collider;
    dropCarried(body);
    contacts_->colliderReset(c);
    carry(body, c);
}

// The two links are set and cleared together, here and in dropCarried. They come before
// buildRigid, which reads the collider from the body's runtime.
void PhysicsWorld::carry(PhysicsBody& body, Collider& collider) {
    body.runtimeInternal().collider = &collider;
    collider.runtimeInternal().body = &body;
    buildRigid(body);
}

void PhysicsWorld::dropCarried(PhysicsBody& body) {
    BodyRuntime& rt = body.runtimeInternal();
    if (rt.rigid) {
        if (rt.rigid->isInWorld()) bt_->world.removeRigidBody(rt.rigid.get());
        // A sleeping or kinematic body hands on zero, in agreement with what velocity() reports.
        const bool moving = !body.isKinematic() && rt.rigid->isActive();
        rt.velocity = moving ? toVec3(rt.rigid->getLinearVelocity()) : Vec3{0.0f};
        rt.angularVelocity = moving ? toVec3(rt.rigid->getAngularVelocity()) : Vec3{0.0f};
        rt.rigid.reset();
    }
    // Freed after the rigid body, which may have used it as its shape.
    rt.offset.reset();
    if (rt.collider) rt.collider->runtimeInternal().body = nullptr;
    rt.collider = nullptr;
}

void PhysicsWorld::buildRigid(PhysicsBody& body) {
    BodyRuntime& rt = body.runtimeInternal();
    Collider& collider = *rt.collider;
    collider.ensureShapeInternal();
    btCollisionShape* shape = collider.runtimeInternal().shape.get();
    const Transform& t = body.transform();
    // With a centre of (0, 1, 0) and a scale of 2 the shape sits at (0, 2, 0) in the body's frame.
    // Bullet has no shape offset on a body, so a compound with one child holds it, and the body's
    // origin stays at the transform.
    const Vec3 offset = collider.center() * t.lossyScale();
    if (offset != Vec3{0.0f}) {
        rt.offset = std::make_unique<btCompoundShape>(false, 1);
        rt.offset->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(offset)), shape);
        shape = rt.offset.get();
    }
    const bool kinematic = body.isKinematic();
    // Bullet takes a mass of zero to mean a body that cannot be moved, so a dynamic body set to
    // zero or less gets 0.001 instead.
    const float mass = kinematic ? 0.0f : std::max(body.mass(), 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    // There is no motion state; writeBackBodies reads the pose from the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = toBt(t.position(), t.rotation());
    info.m_linearDamping = dampingFor(body.drag());
    info.m_angularDamping = dampingFor(body.angularDrag());
    info.m_friction = kFriction;
    rt.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *rt.rigid;
    rigid.setUserPointer(&collider);
    if (kinematic) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setActivationState(DISABLE_DEACTIVATION);
    }
    // Set before the body is added, because adding it would otherwise give it the world's gravity.
    if (!body.useGravity()) rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (body.freezeRotation()) rigid.setAngularFactor(0.0f);
    if (!kinematic && body.collisionDetection() == CollisionDetection::Continuous) {
        // Sweep a sphere inside the shape whenever a step moves the body by
        // more than half its thinnest size.
        btVector3 min;
        btVector3 max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        // Bounds of 1 by 0.2 by 1 give 0.1: a step that moves the body further than that is swept
        // with a sphere of radius 0.08, which stays within the shape's thinnest side.
        const float thinnest = std::min({half.x(), half.y(), half.z()});
        rigid.setCcdMotionThreshold(thinnest);
        rigid.setCcdSweptSphereRadius(thinnest * 0.8f);
    }
    if (!kinematic) {
        rigid.setLinearVelocity(toBt(rt.velocity));
        rigid.setAngularVelocity(toBt(rt.angularVelocity));
    }
    bt_->world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!body.useGravity()) rigid.setGravity(btVector3(0, 0, 0));
    // The body was just built from the present transform, so the next sync must not take it for a
    // teleport.
    markSynced(collider);
}

void PhysicsWorld::flushEndsInternal(Collider& collider) { contacts_->flush(collider); }

// Draws the poses Bullet holds; a transform moved since the last sync still shows at its old
// place. Triggers are yellow, dynamic bodies blue and darker when asleep, kinematic and following
// colliders green, and static ones grey.
void PhysicsWorld::appendDebugLines(std::vector<DebugLine>& out) {
    joinPendingInternal();
    bt_->lines.out = &out;
    for (const Entry& e : colliders_) {
        const Collider* c = e.collider;
        const ColliderRuntime& rt = c->runtimeInternal();
        // A carried collider is in Bullet only through its body's rigid body, so that is the one
        // drawn.
        const btCollisionObject* o = rt.body ? rt.body->runtimeInternal().rigid.get() : rt.object.get();
        if (!o) continue;
        btVector3 color(0.6f, 0.6f, 0.6f);
        if (c->isTrigger()) {
            color = btVector3(1.0f, 0.85f, 0.1f);
        } else if (rt.body && !rt.body->isKinematic()) {
            color = o->isActive() ? btVector3(0.2f, 0.45f, 1.0f) : btVector3(0.1f, 0.2f, 0.5f);
        } else if (rt.body || rt.moving) {
            color = btVector3(0.2f, 0.9f, 0.3f);
        }
        bt_->world.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), color);
    }
    // Cleared because the list belongs to the caller; later drawing must not write to it.
    bt_->lines.out = nullptr;
}

} // namespace deeper
