#include "controls/AutopilotWalker.h"

#include <algorithm>
#include <cmath>

namespace deeper {

namespace {

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// How close a point on the way must be passed before the next one is taken.
constexpr float kPassing = 0.45f;
// Facing further off than this, the walker turns on the spot first.
constexpr float kWalkCone = 50.0f;
constexpr float kBackOff = 0.35f; // seconds of S when blocked
constexpr float kSideStep = 0.9f; // seconds of the whole sidestep

} // namespace

void AutopilotWalker::follow(std::vector<Vec3> points, float last) {
    points_ = std::move(points);
    next_ = 0;
    last_ = last;
    stuck_ = false;
    checkAt_ = -1.0f;
    deadline_ = -1.0f;
    tries_ = 0;
    sidestep_ = 0.0f;
}

float AutopilotWalker::remaining(Vec3 from) const {
    float total = 0.0f;
    for (size_t i = next_; i < points_.size(); ++i) {
        total += flatDistance(from, points_[i]);
        from = points_[i];
    }
    return total;
}

void AutopilotWalker::checkHeadway(const PilotView& me) {
    if (checkAt_ < 0.0f) {
        checkAt_ = me.time;
        checkFrom_ = me.position;
        return;
    }
    if (me.time - checkAt_ < kCheckEvery) return;
    const bool blocked = flatDistance(me.position, checkFrom_) < kHeadway;
    checkAt_ = me.time;
    checkFrom_ = me.position;
    if (!blocked) {
        tries_ = std::max(0, tries_ - 1);
        return;
    }
    if (++tries_ > kTries) {
        stuck_ = true;
        return;
    }
    sidestep_ = kSideStep;
    stepLeft_ = !stepLeft_;
}

void AutopilotWalker::sidestep(float dt, PilotControls& out) {
    // First back off the obstacle, then step aside.
    if (sidestep_ > kSideStep - kBackOff) {
        out.back = true;
    } else {
        out.left = stepLeft_;
        out.right = !stepLeft_;
    }
    sidestep_ -= dt;
}

void AutopilotWalker::step(const PilotView& me, float dt, PilotControls& out) {
    if (!walking() || stuck_) return;
    while (walking()) {
        const bool final = next_ + 1 == points_.size();
        const float reach = final ? last_ : kPassing;
        if (flatDistance(me.position, points_[next_]) > reach) break;
        ++next_;
        if (!walking()) {
            out.back = true; // stop dead on the spot
            return;
        }
    }
    if (deadline_ < 0.0f) deadline_ = me.time + remaining(me.position) / kSlowPace + kSpareTime;
    checkHeadway(me);
    if (me.time > deadline_) stuck_ = true;
    if (stuck_) return;
    out.pitch = std::clamp(-me.pitch, -kTurnRate * dt, kTurnRate * dt);
    if (sidestep_ > 0.0f) {
        sidestep(dt, out);
        return;
    }
    const Vec3 target = points_[next_];
    const float wanted = glm::degrees(std::atan2(target.x - me.position.x, target.z - me.position.z));
    const float turn = wrapDegrees(wanted - me.yaw);
    out.turn = std::clamp(turn, -kTurnRate * dt, kTurnRate * dt);
    if (std::fabs(turn) > kWalkCone) return;
    const bool final = next_ + 1 == points_.size();
    // Close to the last point, the walk ends in short steps so that it stops on it.
    const float distance = flatDistance(me.position, target);
    out.forward = !final || distance > last_ + 0.15f || std::fmod(me.time, 0.2f) < 0.1f;
    // Run on the long straight stretches while the body has the breath for it.
    out.run = out.forward && std::fabs(turn) < 20.0f && remaining(me.position) > kRunFrom && me.canRun &&
              me.stamina > kRunStamina && me.fatigue < kRunFatigue;
}

} // namespace deeper
