/*
 * Finds places to stand around an object and works through them until using the object has had its
 * effect. The list from spotsAround goes to start, and step is then called repeatedly, writing
 * keys and view turns into the PilotControls it is handed. Each phase either leads to the next or
 * gives the spot up through nextSpot, which starts the walk to the following one. Running past the
 * end of spots_ is how the use fails, with the latest reason kept in failure_.
 */
#include "controls/AutopilotUse.h"

#include "objects/useButton.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace deeper {

namespace {

// Climbs the parents, so a hit on a child's collider counts as a hit on the whole; null belongs to
// nothing.
bool partOf(const SceneObject* o, const SceneObject& whole) {
    for (; o; o = o->parent()) {
        if (o == &whole) return true;
    }
    return false;
}

// The first thing the eye meets on the way to the target, the player aside.
const SceneObject* firstInSight(Vec3 eye, Vec3 at, const SceneObject* self) {
    // The ray runs 0.3 past the aim point to meet a surface lying just behind it. Taking the first
    // hit that is not the player relies on raycastAll giving the nearest first.
    const Vec3 way = at - eye;
    for (const RaycastHit& hit : Physics::raycastAll(eye, way, glm::length(way) + 0.3f)) {
        const SceneObject* o = hit.object();
        if (o && !(self && partOf(o, *self))) return o;
    }
    return nullptr;
}

// The sphere must clear the floor, so the point has to lie more than 0.34 above it, yet within the
// 1.5 of the downward ray.
bool bodyFits(Vec3 at, const SceneObject* self) {
    for (const Collider* c : Physics::overlapSphere(at, 0.34f)) {
        if (!(self && partOf(&c->object(), *self))) return false;
    }
    // And standing on a floor.
    return Physics::raycast(at, Vec3{0.0f, -1.0f, 0.0f}, 1.5f);
}

} // namespace

std::vector<Vec3> AutopilotUse::spotsAround(const SceneObject& target, Vec3 aimPoint, Vec3 preferred, float bodyY,
                                            float eyeHeight, const SceneObject* self) {
    preferred.y = 0.0f;
    // A zero or purely vertical direction has no length once flattened and could not be
    // normalized, so +Z stands in.
    if (glm::length(preferred) < 1e-3f) preferred = Vec3{0.0f, 0.0f, 1.0f};
    preferred = glm::normalize(preferred);
    std::vector<Vec3> out;
    std::vector<Vec3> blocked; // seen through something else: a cupboard door, perhaps
    // The order of these loops is the order of trial: the nearest ring first, and in each ring the
    // angles fan out from the preferred side.
    for (float distance : {0.8f, 1.1f, 1.4f}) {
        for (float angle : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f}) {
            const float a = glm::radians(angle);
            // Turns the direction about the vertical axis: (0, 0, 1) at 30 degrees becomes about
            // (0.5, 0, 0.87).
            const Vec3 dir{preferred.x * std::cos(a) + preferred.z * std::sin(a), 0.0f,
                           -preferred.x * std::sin(a) + preferred.z * std::cos(a)};
            const Vec3 spot{aimPoint.x + dir.x * distance, bodyY, aimPoint.z + dir.z * distance};
            if (!bodyFits(spot, self)) continue;
            const SceneObject* seen = firstInSight(spot + Vec3{0.0f, eyeHeight, 0.0f}, aimPoint, self);
            if (seen && partOf(seen, target)) {
                out.push_back(spot);
            } else if (seen && seen->compareTag("door")) {
                blocked.push_back(spot);
            }
        }
    }
    // Spots behind a door come after every clear one, even a farther one, since each pull costs
    // 1.4 s.
    out.insert(out.end(), blocked.begin(), blocked.end());
    return out;
}

// An empty list is accepted here; it is step that then reports the failure.
void AutopilotUse::start(SceneObject& target, Vec3 aimPoint, std::vector<Vec3> spots, Check done) {
    target_ = target;
    aimPoint_ = aimPoint;
    spots_ = std::move(spots);
    spot_ = 0;
    done_ = std::move(done);
    pulls_ = 0;
    failure_.clear();
    phase_ = Phase::Walk;
    since_ = 0.0f;
    total_ = 0.0f;
    if (!spots_.empty()) walker_.follow({spots_[0]}, 0.15f);
}

// total_ is left running, so a new spot gets fresh phase time and pulls but no more time overall.
void AutopilotUse::nextSpot(const std::string& why) {
    ++spot_;
    phase_ = Phase::Walk;
    since_ = 0.0f;
    pulls_ = 0;
    failure_ = why;
    if (spot_ < spots_.size()) walker_.follow({spots_[spot_]}, 0.15f);
}

// Yaw 0 looks along +Z and positive pitch looks down: a point 1 ahead and 1 below needs a pitch of
// 45. The result judges the view as it was before this turn.
bool AutopilotUse::aim(const PilotView& me, Vec3 at, float dt, PilotControls& out) const {
    const Vec3 way = at - me.eye;
    const float flat = std::hypot(way.x, way.z);
    const float yaw = wrapDegrees(glm::degrees(std::atan2(way.x, way.z)) - me.yaw);
    const float pitch = glm::degrees(std::atan2(-way.y, flat)) - me.pitch;
    const float most = AutopilotWalker::kTurnRate * dt;
    out.turn = std::clamp(yaw, -most, most);
    out.pitch = std::clamp(pitch, -most, most);
    return std::fabs(yaw) < kAimTolerance && std::fabs(pitch) < kAimTolerance;
}

AutopilotUse::Status AutopilotUse::step(const PilotView& me, const useButton* button, float dt, PilotControls& out) {
    SceneObject* target = target_.get();
    if (!target) return Status::Failed;
    // Asked before the spot and time checks, so an effect that shows up late still counts as done,
    // whatever the phase.
    if (done_ && done_()) return Status::Done;
    if (spot_ >= spots_.size()) {
        if (failure_.empty()) failure_ = "no spot to reach it from";
        return Status::Failed;
    }
    since_ += dt;
    total_ += dt;
    if (total_ > kLongestUse) {
        failure_ = "no spot worked in " + std::to_string(static_cast<int>(kLongestUse)) + " s (last: " + failure_ + ")";
        // Later calls then stop at the spot check above, which leaves this message as it is.
        spot_ = spots_.size();
        return Status::Failed;
    }
    const SceneObject* offered = button ? button->loockingAt.get() : nullptr;
    switch (phase_) {
    case Phase::Walk:
        walker_.step(me, dt, out);
        if (walker_.stuck()) {
            nextSpot("blocked on the way to it");
        } else if (walker_.arrived()) {
            phase_ = Phase::Aim;
            since_ = 0.0f;
        }
        break;
    case Phase::Aim: {
        const bool aimed = aim(me, aimPoint_, dt, out);
        if (aimed && offered && partOf(offered, *target)) {
            // Leaving the phase at once makes this a single tap per try.
            out.taps.push_back(KeyCode::E);
            phase_ = Phase::Effect;
            since_ = 0.0f;
        } else if (aimed && offered && offered->compareTag("door") && pulls_ < 2) {
            // A cupboard door in front of it: hold E on the leaf to pull it open.
            ++pulls_;
            phase_ = Phase::Pull;
            since_ = 0.0f;
        } else if (since_ > kWaitForOffer + 1.0f) {
            // The 2 s run from the start of the Aim phase, so the time spent turning counts too.
            nextSpot("never offered from where it was seen (the aim offered " +
                     (offered ? "\"" + offered->name + "\"" : std::string("nothing")) + ")");
        }
        break;
    }
    case Phase::Pull:
        aim(me, aimPoint_, dt, out);
        // E is held for 1.2 s, then stays up for 0.2 s before Aim may tap it again.
        out.use = since_ < kPullTime;
        if (since_ > kPullTime + 0.2f) {
            phase_ = Phase::Aim;
            since_ = 0.0f;
        }
        break;
    case Phase::Effect:
        if (since_ > kWaitForEffect) {
            phase_ = Phase::Aim;
            since_ = 0.0f;
            nextSpot("pressed, but nothing happened");
        }
        break;
    }
    return Status::Busy;
}

} // namespace deeper
