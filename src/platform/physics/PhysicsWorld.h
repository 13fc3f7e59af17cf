#pragma once

#include "platform/math/MathTypes.h"
#include "platform/physics/DebugLine.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace deeper {

class Collider;
class ContactTracker;
class PhysicsBody;
class Transform;

// The one physics world the application owns, on Bullet. Colliders and bodies
// join the newest live world when they are enabled and leave it when disabled.
//
// step() advances the simulation by one fixed step: it takes up transforms the
// game moved, steps Bullet once, writes the bodies' poses back into their
// transforms, and then delivers trigger enter/exit and contact begin/end to the
// behaviours on the objects involved. A collider that leaves the world while it
// touches something (disabled, deactivated, destroyed) produces its exit and
// end events too: at the next step, or at once when it is being destroyed.
//
// Colliders and bodies that are enabled wait until the world is next consulted
// (a step, a query, a move) before they reach Bullet, so that what is built and
// hidden again within one frame (a level's rooms, each filled and put away) never
// costs a Bullet insert and removal.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current();

    void step(float dt);
    // Brings moved transforms into the world. Steps and queries do it
    // themselves; it costs next to nothing when no transform moved.
    void syncTransforms();

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // Wireframes of every collider in the world: static grey, triggers yellow,
    // dynamic bodies blue (dark when asleep), kinematic ones and character
    // bodies green.
    void appendDebugLines(std::vector<DebugLine>& out);

    // Colliders in the world, those waiting to join included.
    size_t colliderCount() const { return colliders_.size() + pendingColliderCount_; }

    // For colliders, bodies and queries.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // After a setting of the collider changed: rebuilds it in place.
    void refreshCollider(Collider& collider);
    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);
    void refreshBody(PhysicsBody& body);
    void flushEndsInternal(Collider& collider);
    // Brings the colliders and bodies that are waiting into Bullet.
    void joinPendingInternal();
    // A character body moved itself: brings the colliders of its object and
    // what it carries up to date, without a look at every other collider.
    void selfMovedInternal(Collider& mover);
    btDiscreteDynamicsWorld& bulletInternal();

private:
    struct Bullet;

    void joinCollider(Collider& collider);
    void joinBody(PhysicsBody& body);
    void attachStandalone(Collider& collider);
    void detachStandalone(Collider& collider);
    PhysicsBody* carrierFor(Collider& collider) const;
    void carry(PhysicsBody& body, Collider& collider);
    void dropCarried(PhysicsBody& body);
    void buildRigid(PhysicsBody& body);
    void syncCollider(Collider& collider);
    void syncSubtree(Collider& root);
    void markSynced(Collider& collider);
    void writeBackBodies();

    // One collider in the world and the transform stamp its Bullet pose was
    // taken from, packed so that a look for moved transforms walks one array.
    struct Entry {
        Collider* collider;
        const Transform* transform;
        uint64_t seen;
    };

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Entry> colliders_;
    std::vector<PhysicsBody*> bodies_;
    // Waiting to join, in the order they were enabled; one that leaves before it
    // joined leaves a null behind.
    std::vector<Collider*> pendingColliders_;
    std::vector<PhysicsBody*> pendingBodies_;
    size_t pendingColliderCount_ = 0;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t syncedStamp_ = 0;
    uint32_t nextColliderId_ = 1;
};

} // namespace deeper
