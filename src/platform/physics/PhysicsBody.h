#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/BodyRuntime.h"

#include <memory>

namespace deeper {

class Collider;

enum class CollisionDetection : int32_t {
    Discrete = 0,   // one test per step: a fast small body may pass through a thin wall
    Continuous = 1, // the motion of each step is swept, so it stops at the wall
};

enum class ForceMode {
    Force,          // newtons, spread over the next physics step (the default)
    Acceleration,   // like Force, ignoring the mass
    Impulse,        // newton-seconds, a change of momentum now
    VelocityChange, // a change of velocity now, ignoring the mass
};

// A rigid body simulated by the physics world. It moves the first collider on
// its own object (other colliders there follow the object as it moves), writes
// its pose into the transform after each step, and takes a transform moved by
// the game as a teleport. A kinematic body is not simulated: it follows its
// transform and pushes dynamic bodies aside. A body at rest falls asleep; its
// velocity then reads exactly zero until something wakes it.
class PhysicsBody final : public Behaviour {
public:
    PhysicsBody();
    ~PhysicsBody() override;

    const char* typeName() const override { return "PhysicsBody"; }

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    CollisionDetection collisionDetection() const { return collisionDetection_; }
    void setCollisionDetection(CollisionDetection mode);
    // Drags slow the body by this much per second, like air resistance.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    // World units per second; zero while asleep or kinematic.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    // The collider the body moves, or nullptr while it has none.
    Collider* collider() const;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    BodyRuntime& runtimeInternal() { return runtime_; }
    const BodyRuntime& runtimeInternal() const { return runtime_; }

private:
    BodyRuntime& joined() const;
    void settingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    // Held in the body itself, as a collider holds its runtime; joined() is
    // const yet joins the world.
    mutable BodyRuntime runtime_;
};

} // namespace deeper
