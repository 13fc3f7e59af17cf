/*
 * Reads Bullet's contact manifolds after a step, boils them down to a list of touching pairs
 * sorted by key, and merges that list with the one kept from the step before; the differences
 * become events. Colliders that leave the world between updates queue their ends in a pending
 * list, which goes out at the head of the next update or earlier through a flush. Both lists are
 * brought up to date before hooks run, because a hook may come back in and change them. Events
 * hold references that are checked again at delivery, so one whose collider has died is dropped.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/core/Behaviour.h"
#include "platform/physics/BodyRuntime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRuntime.h"
#include "platform/physics/HookDelivery.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/backend/BulletConvert.h"
#include "platform/physics/backend/BulletLookup.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace deeper {
namespace {

// Bullet keeps contact points a little beyond touching; closer than this counts
// as touching, which also keeps a body resting on the floor from flickering.
constexpr float kContactSlop = 0.02f;

// Lives within a single update and is read before hooks run, which is why bare pointers do here.
struct Found {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    const btPersistentManifold* manifold;
    // False when ordering by id swapped the pair, so that a is Bullet's body 1.
    bool aIsBody0;
};

// A collider without a body counts as standing still.
Vec3 velocityBeforeStep(const Collider& collider) {
    const PhysicsBody* body = collider.attachedBody();
    return body ? body->runtimeInternal().velocityBeforeStep : Vec3{0.0f};
}

std::vector<ContactPoint> contactsFor(const Found& f) {
    std::vector<ContactPoint> out;
    const int count = f.manifold->getNumContacts();
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& p = f.manifold->getContactPoint(i);
        // Bullet's normal points from body 1 toward body 0.
        const btVector3 normal = f.aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        // The point is taken on b's surface whichever way round Bullet holds the pair.
        const btVector3& point = f.aIsBody0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
        out.push_back(ContactPoint{toVec3(point), toVec3(normal), p.getDistance()});
    }
    return out;
}

Collision collisionWith(Collider& other, std::vector<ContactPoint> contacts, Vec3 relativeVelocity) {
    Collision c;
    c.collider = &other;
    c.object = &other.object();
    c.body = other.attachedBody();
    c.relativeVelocity = relativeVelocity;
    c.contacts = std::move(contacts);
    return c;
}

} // namespace

void ContactTracker::update(btDispatcher& dispatcher) {
    std::vector<Found> found;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        Collider* a = colliderOf(m->getBody0());
        Collider* b = colliderOf(m->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->isTrigger() || b->isTrigger();
        float closest = m->getContactPoint(0).getDistance();
        // Distances are negative in overlap, so the smallest decides. With points at 0.03 and 0.01
        // the pair touches as a contact (0.01 is within 0.02) but not as a trigger.
        for (int j = 1; j < count; ++j) closest = std::min(closest, m->getContactPoint(j).getDistance());
        // A trigger holds what overlaps it; a contact may keep a hair's gap.
        if (closest > (trigger ? 0.0f : kContactSlop)) continue;
        // Checked on each update, so a pair whose layers stop colliding while it touches drops out
        // of the list and gets its end event.
        if (!Layers::collide(a->object().layer, b->object().layer)) continue;
        bool aIsBody0 = true;
        uint32_t idA = a->runtimeInternal().id;
        uint32_t idB = b->runtimeInternal().id;
        if (idA > idB) {
            std::swap(a, b);
            std::swap(idA, idB);
            aIsBody0 = false;
        }
        // The lower id fills the upper half: ids 3 and 7 give (3 << 32) | 7 whichever body Bullet
        // names first, so a pair keeps its key from step to step.
        found.push_back(Found{(uint64_t{idA} << 32) | idB, a, b, trigger, m, aIsBody0});
    }
    // Stable, so that of two manifolds with one key the one the dispatcher listed first survives
    // the erase below.
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
    // A pair may have a second, predictive manifold; the first one speaks for it.
    found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key == y.key; }),
                found.end());

    std::vector<Event> events;
    // Takes the owed ends to the front and leaves an empty list for whatever the hooks queue
    // during delivery.
    events.swap(pending_);
    std::vector<Pair> now;
    now.reserve(found.size());
    size_t old = 0;
    for (const Found& f : found) {
        // Both lists ascend by key, so one pass finds the differences. With old keys 1, 3 and new
        // keys 3, 4: 1 ends, 3 is known and stays silent, 4 begins.
        while (old < pairs_.size() && pairs_[old].key < f.key) {
            const Pair& gone = pairs_[old++];
            events.push_back(Event{gone.trigger ? Kind::TriggerExit : Kind::ContactEnd, gone.a, gone.b, {}, {}});
        }
        const bool known = old < pairs_.size() && pairs_[old].key == f.key;
        if (known) {
            ++old;
        } else {
            Event e{
                f.trigger ? Kind::TriggerEnter : Kind::ContactBegin, Ref<Collider>(f.a), Ref<Collider>(f.b), {}, {}};
            if (!f.trigger) {
                e.contacts = contactsFor(f);
                e.relativeVelocity = velocityBeforeStep(*f.a) - velocityBeforeStep(*f.b);
            }
            events.push_back(std::move(e));
        }
        now.push_back(Pair{f.key, Ref<Collider>(f.a), Ref<Collider>(f.b), f.trigger});
    }
    for (; old < pairs_.size(); ++old) {
        const Pair& gone = pairs_[old];
        events.push_back(Event{gone.trigger ? Kind::TriggerExit : Kind::ContactEnd, gone.a, gone.b, {}, {}});
    }
    // Must come before delivery: a hook that removes a collider has to find the pairs that began
    // in this very update, or their ends would be lost.
    pairs_.swap(now);
    // Hooks may disable colliders; that only queues further ends for next time.
    deliver(events);
}

// Drops the collider's pairs from the list. With announce their ends are queued first; without it
// they vanish silently, and a pair still touching at the next update counts as new and begins
// again.
void ContactTracker::endPairsOf(Collider& collider, bool triggersToo, bool announce) {
    auto involves = [&](const Pair& p) {
        return (triggersToo || !p.trigger) && (p.a.get() == &collider || p.b.get() == &collider);
    };
    if (announce) {
        for (const Pair& p : pairs_) {
            if (involves(p))
                pending_.push_back(Event{p.trigger ? Kind::TriggerExit : Kind::ContactEnd, p.a, p.b, {}, {}});
        }
    }
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
}

void ContactTracker::colliderRemoved(Collider& collider) { endPairsOf(collider, true, true); }

void ContactTracker::colliderReset(Collider& collider) { endPairsOf(collider, false, false); }

// Sends only ends already queued, so colliderRemoved has to run first, and the collider must still
// be alive or its references come up empty. The owed events leave the pending list before
// delivery, since hooks may add to that list.
void ContactTracker::flush(Collider& collider) {
    std::vector<Event> owed;
    auto names = [&](const Event& e) { return e.a.get() == &collider || e.b.get() == &collider; };
    for (const Event& e : pending_) {
        if (names(e)) owed.push_back(e);
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), names), pending_.end());
    deliver(owed);
}

// Forgets everything without sending end events.
void ContactTracker::clear() {
    pairs_.clear();
    pending_.clear();
}

void ContactTracker::deliver(const std::vector<Event>& events) {
    for (const Event& e : events) deliverOne(e);
}

// Tells a first, then b. Both references are read again in between, because a's hooks may have
// destroyed either collider.
void ContactTracker::deliverOne(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    switch (e.kind) {
    case Kind::TriggerEnter:
        sendToBehaviours(*a, "onTriggerEnter", [&](Behaviour& h) { h.onTriggerEnter(*b); });
        if ((b = e.b.get()) && (a = e.a.get()))
            sendToBehaviours(*b, "onTriggerEnter", [&](Behaviour& h) { h.onTriggerEnter(*a); });
        break;
    case Kind::TriggerExit:
        sendToBehaviours(*a, "onTriggerExit", [&](Behaviour& h) { h.onTriggerExit(*b); });
        if ((b = e.b.get()) && (a = e.a.get()))
            sendToBehaviours(*b, "onTriggerExit", [&](Behaviour& h) { h.onTriggerExit(*a); });
        break;
    case Kind::ContactBegin:
    case Kind::ContactEnd: {
        const bool begin = e.kind == Kind::ContactBegin;
        const char* hookName = begin ? "onContactBegin" : "onContactEnd";
        const Collision forA = collisionWith(*b, e.contacts, e.relativeVelocity);
        sendToBehaviours(*a, hookName, [&](Behaviour& h) { begin ? h.onContactBegin(forA) : h.onContactEnd(forA); });
        if (!(b = e.b.get()) || !(a = e.a.get())) return;
        // For b the same touch is seen from the other side: points stay, normals and velocity turn
        // round. A relative velocity of (0, -3, 0) for a reads (0, 3, 0) for b.
        std::vector<ContactPoint> mirrored = e.contacts;
        for (ContactPoint& p : mirrored) p.normal = -p.normal;
        const Collision forB = collisionWith(*a, std::move(mirrored), -e.relativeVelocity);
        sendToBehaviours(*b, hookName, [&](Behaviour& h) { begin ? h.onContactBegin(forB) : h.onContactEnd(forB); });
        break;
    }
    }
}

} // namespace deeper
