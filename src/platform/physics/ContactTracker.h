#pragma once

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace deeper {

class Collider;

// Turns what Bullet found touching after a step into trigger enter/exit and
// contact begin/end events, each pair once, in a stable order (by the order in
// which the colliders entered the world).
class ContactTracker {
public:
    // Compares this step's touching pairs with the last step's and delivers the
    // difference, after the ends owed by colliders that left the world.
    void update(btDispatcher& dispatcher);
    // The collider left the world: what it touched ends at the next update.
    void colliderRemoved(Collider& collider);
    // The collider was rebuilt (a body turned kinematic, say): its contacts start
    // afresh, without end events. Trigger overlaps carry on.
    void colliderReset(Collider& collider);
    // Delivers now what the collider owes, before it is destroyed.
    void flush(Collider& collider);
    void clear();

private:
    enum class Kind { TriggerEnter, TriggerExit, ContactBegin, ContactEnd };
    struct Pair {
        uint64_t key = 0;
        Ref<Collider> a; // the one that entered the world first
        Ref<Collider> b;
        bool trigger = false;
    };
    struct Event {
        Kind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        std::vector<ContactPoint> contacts; // normals toward a
        Vec3 relativeVelocity{0.0f};        // of a against b
    };

    static void deliver(const std::vector<Event>& events);
    static void deliverOne(const Event& event);
    void endPairsOf(Collider& collider, bool triggersToo, bool announce);

    std::vector<Pair> pairs_; // sorted by key
    std::vector<Event> pending_;
};

} // namespace deeper
