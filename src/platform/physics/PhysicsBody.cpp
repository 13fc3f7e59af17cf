/*
 * Keeps a body's settings and motion, and passes them on to the Bullet rigid body once one exists.
 * Setting changes go through settingsChanged() to the world, which refreshes the body. Motion
 * calls go through joined() first, so waiting bodies and colliders enter Bullet before the rigid
 * pointer is looked at. Without a rigid body, velocities are held in the shared runtime_, while
 * forces and torques are dropped.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyRuntime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/backend/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

namespace deeper {

BodyRuntime::BodyRuntime() = default;
// Defined out of line, where the Bullet headers are included and the type behind rigid is
// complete.
BodyRuntime::~BodyRuntime() = default;

PhysicsBody::PhysicsBody() = default;

// This runs before the members are destroyed, so the world still finds a whole runtime_ while it
// removes the body.
PhysicsBody::~PhysicsBody() {
    if (runtime_.world) runtime_.world->removeBody(*this);
}

// Outside a world only the member changes. The setters return early on an equal value, so
// assigning the same mass every frame causes no refresh.
void PhysicsBody::settingsChanged() {
    if (runtime_.world) runtime_.world->refreshBody(*this);
}

void PhysicsBody::setMass(float mass) {
    if (mass_ == mass) return;
    mass_ = mass;
    settingsChanged();
}

void PhysicsBody::setKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    settingsChanged();
}

void PhysicsBody::setUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    settingsChanged();
}

void PhysicsBody::setCollisionDetection(CollisionDetection mode) {
    if (collisionDetection_ == mode) return;
    collisionDetection_ = mode;
    settingsChanged();
}

void PhysicsBody::setDrag(float drag) {
    if (drag_ == drag) return;
    drag_ = drag;
    settingsChanged();
}

void PhysicsBody::setAngularDrag(float drag) {
    if (angularDrag_ == drag) return;
    angularDrag_ = drag;
    settingsChanged();
}

void PhysicsBody::setFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    settingsChanged();
}

BodyRuntime& PhysicsBody::joined() const {
    // A body or collider enabled this frame reaches Bullet when the world is next
    // consulted; asking the body about its motion counts.
    if (runtime_.world) runtime_.world->joinPendingInternal();
    return runtime_;
}

Vec3 PhysicsBody::velocity() const {
    const BodyRuntime& rt = joined();
    if (isKinematic_) return Vec3{0.0f};
    // With no rigid body yet, a velocity set earlier reads back from the runtime.
    if (!rt.rigid) return rt.velocity;
    // Bullet clears the velocity of a body it puts to sleep; reading zero here
    // also covers the step in which it fell asleep.
    if (!rt.rigid->isActive()) return Vec3{0.0f};
    return toVec3(rt.rigid->getLinearVelocity());
}

void PhysicsBody::setVelocity(Vec3 velocity) {
    BodyRuntime& rt = joined();
    // Tested before the kinematic flag, so a kinematic body without a rigid one still stores the
    // value, though velocity() reads zero until the flag is cleared.
    if (!rt.rigid) {
        rt.velocity = velocity;
        return;
    }
    if (isKinematic_) return;
    rt.rigid->setLinearVelocity(toBt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body, and velocity() would go on reading
    // zero.
    rt.rigid->activate(true);
}

Vec3 PhysicsBody::angularVelocity() const {
    const BodyRuntime& rt = joined();
    if (isKinematic_) return Vec3{0.0f};
    if (!rt.rigid) return rt.angularVelocity;
    if (!rt.rigid->isActive()) return Vec3{0.0f};
    return toVec3(rt.rigid->getAngularVelocity());
}

void PhysicsBody::setAngularVelocity(Vec3 velocity) {
    BodyRuntime& rt = joined();
    if (!rt.rigid) {
        rt.angularVelocity = velocity;
        return;
    }
    if (isKinematic_) return;
    rt.rigid->setAngularVelocity(toBt(velocity));
    rt.rigid->activate(true);
}

void PhysicsBody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* rigid = joined().rigid.get();
    if (!rigid || isKinematic_) return;
    rigid->activate(true);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyCentralForce(toBt(force));
        break;
    case ForceMode::Acceleration:
        // Multiplies by the mass, which the step divides out again: at mass 2 the inverse is 0.5,
        // so an acceleration of 3 becomes a force of 6.
        rigid->applyCentralForce(toBt(force) / rigid->getInvMass());
        break;
    case ForceMode::Impulse:
        rigid->applyCentralImpulse(toBt(force));
        break;
    case ForceMode::VelocityChange:
        rigid->setLinearVelocity(rigid->getLinearVelocity() + toBt(force));
        break;
    }
}

void PhysicsBody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* rigid = joined().rigid.get();
    if (!rigid || isKinematic_) return;
    rigid->activate(true);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyTorque(toBt(torque));
        break;
    // Changes the spin at once, unlike Force, which Bullet gathers until the step. With a fixed
    // step of 0.02 s, a torque of 10 adds 0.2 radians per second.
    case ForceMode::Acceleration:
        // Ignoring the inertia, one step's worth of angular acceleration.
        rigid->setAngularVelocity(rigid->getAngularVelocity() + toBt(torque) * Time::fixedDeltaTime());
        break;
    case ForceMode::Impulse:
        rigid->applyTorqueImpulse(toBt(torque));
        break;
    case ForceMode::VelocityChange:
        rigid->setAngularVelocity(rigid->getAngularVelocity() + toBt(torque));
        break;
    }
}

// A kinematic body, or one without a rigid body, never counts as sleeping.
bool PhysicsBody::isSleeping() const {
    const btRigidBody* rigid = joined().rigid.get();
    return rigid && !isKinematic_ && !rigid->isActive();
}

void PhysicsBody::wakeUp() {
    // joined() must run first, as it may be what creates the rigid body used after it.
    if (joined().rigid && !isKinematic_) runtime_.rigid->activate(true);
}

Collider* PhysicsBody::collider() const { return joined().collider; }

// The members go straight to the visitor, not through the setters, so settingsChanged() does not
// run here.
void PhysicsBody::visitFields(FieldVisitor& v) {
    field(v, "mass", mass_);
    field(v, "drag", drag_);
    field(v, "angularDrag", angularDrag_);
    field(v, "useGravity", useGravity_);
    field(v, "isKinematic", isKinematic_);
    field(v, "freezeRotation", freezeRotation_);
    field(v, "collisionDetection", collisionDetection_);
}

void PhysicsBody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->addBody(*this);
}

void PhysicsBody::onDisable() {
    // Uses the world the body is tied to, not current(), which may by now be a newer one.
    if (runtime_.world) runtime_.world->removeBody(*this);
}

} // namespace deeper
