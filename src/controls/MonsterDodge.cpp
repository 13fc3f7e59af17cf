/*
 * Decides frame by frame whether a nearby monster takes the controls from the autopilot's errand.
 * One step measures the nearest threat against the last frame's, which tells whether it is coming
 * on and how long it has stood still, and then runs one of four phases on those results. Watch
 * leads to Stare, Flee or Hide, and these fall back to Watch, where the return value false hands
 * the frame to the errand. The measurements persist between frames, so step has to run each frame,
 * with the true frame time, for them to mean anything.
 */
#include "controls/MonsterDodge.h"

#include "controls/AutopilotLevel.h"
#include "controls/AutopilotRoute.h"
#include "monsters/Monster.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace deeper {

void MonsterDodge::to(Phase phase) {
    if (AutopilotLevel::trace && phase != phase_)
        Log::info("autopilot: dodge phase " + std::to_string(static_cast<int>(phase)));
    phase_ = phase;
    // Cleared even when the phase stays the same, so the time limits of Stare and Hide count from
    // the latest entry.
    since_ = 0.0f;
}

void MonsterDodge::aimAt(const PilotView& me, Vec3 at, float dt, PilotControls& out) const {
    const Vec3 way = at - me.eye;
    const float most = AutopilotWalker::kTurnRate * dt;
    // Yaw 0 looks along +z, hence atan2(x, z). Wrapping takes the short way round: from yaw 170 to
    // a target at -170 the difference of -340 becomes a turn of 20.
    out.turn = std::clamp(wrapDegrees(glm::degrees(std::atan2(way.x, way.z)) - me.yaw), -most, most);
    out.pitch = std::clamp(glm::degrees(std::atan2(-way.y, std::hypot(way.x, way.z))) - me.pitch, -most, most);
}

bool MonsterDodge::flee(const PilotView& me, const AutopilotRoute& route, const MonsterWatch::Threat& threat) {
    auto way = route.escape(route.from(me.position), me.position, threat.at, kFleeLength);
    // Without a way out nothing has changed yet, so the caller picks the phase to go on with.
    if (!way) return false;
    walker_.follow(std::move(*way), 0.4f);
    ++dodges_;
    to(Phase::Flee);
    return true;
}

bool MonsterDodge::dangerous(const PilotView& me, const MonsterWatch::Threat& threat) const {
    if (threat.spider) return false;
    return threat.hunting || threat.distance < kRightHere || (closing_ && threat.distance < kTooClose) ||
           (threat.seen && me.lit > kInTheLight);
}

float MonsterDodge::stillFor(const MonsterWatch::Threat& threat, float time) {
    const Monster* m = threat.monster.get();
    for (Sighting& s : sightings_) {
        if (s.monster != m) continue;
        const Vec3 moved = threat.at - s.at;
        // The anchor moves only here, so slow creeping adds up against it: three shifts of 0.2 m
        // in one direction make 0.6 m and restart the clock.
        if (std::hypot(moved.x, moved.z) > kStillRadius) {
            s.at = threat.at;
            s.since = time;
        }
        return time - s.since;
    }
    sightings_.push_back(Sighting{m, threat.at, time});
    return 0.0f;
}

bool MonsterDodge::step(const PilotView& me, const AutopilotRoute& route, float dt, PilotControls& out) {
    since_ += dt;
    stareRest_ = std::max(0.0f, stareRest_ - dt);
    const auto threat = watch_.nearest(me);
    // Coming on: the monster itself moved towards the player by more than a slow step.
    const Monster* now = threat ? threat->monster.get() : nullptr;
    closing_ = false;
    // Positions are compared only for the same monster in two successive frames; a switch of
    // threat would otherwise look like a leap.
    if (now && now == last_) {
        const Vec3 moved = threat->at - lastAt_;
        const Vec3 towards = me.position - threat->at;
        const float flat = std::hypot(towards.x, towards.z);
        // The monster's shift projected on the line to the player, against 0.3 m/s. The player's
        // own walking towards it does not count.
        closing_ = flat > 0.0f && (moved.x * towards.x + moved.z * towards.z) / flat > 0.3f * dt;
    }
    last_ = now;
    if (threat) {
        lastAt_ = threat->at;
        lastName_ = now ? now->monsterName : std::string("monster");
    }
    lastDistance_ = threat ? threat->distance : 0.0f;
    // A monster that stands still (stuck, or waiting) is walked past, not too near.
    const bool ignoring = now && stillFor(*threat, me.time) > kStillFor && threat->distance > kRightHere;
    // Standing still outweighs even hunting, but not within kRightHere, where ignoring is false.
    const bool stalkerNear = threat && !ignoring && dangerous(me, *threat);
    switch (phase_) {
    case Phase::Watch:
        flights_ = 0;
        if (!threat) return false;
        if (threat->spider && threat->seen && threat->distance < kStareRange &&
            (stareRest_ <= 0.0f || (closing_ && threat->distance < kStareNear))) {
            ++dodges_;
            to(Phase::Stare);
            break;
        }
        if (stalkerNear && AutopilotLevel::trace) {
            Log::info("autopilot: stalker at " + std::to_string(threat->at.x) + " " + std::to_string(threat->at.z) +
                      " still " + std::to_string(stillFor(*threat, me.time)) + " s, " +
                      std::to_string(threat->distance) + " m, hunting " + std::to_string(threat->hunting) +
                      ", coming " + std::to_string(closing_) + ", seen " + std::to_string(threat->seen) + ", lit " +
                      std::to_string(me.lit));
        }
        if (stalkerNear && !flee(me, route, *threat)) to(Phase::Hide);
        return phase_ != Phase::Watch;
    case Phase::Stare:
        // The extra metre over the range that starts a stare keeps a spider at the edge from
        // flipping the phase.
        if (!threat || !threat->spider || !threat->seen || threat->distance > kStareRange + 1.0f ||
            since_ > kLongestStare) {
            stareRest_ = kStareRest;
            to(Phase::Watch);
            return false;
        }
        aimAt(me, threat->monster && threat->monster->head ? threat->monster->head->position() : threat->at, dt, out);
        break;
    case Phase::Flee:
        walker_.step(me, dt, out);
        // Has to follow the walker's step, which decides whether forward is held.
        out.run = out.forward && me.canRun;
        if (walker_.arrived() || walker_.stuck()) {
            // Still hunted at the end of the flight: on, while there is a way on.
            if (!(threat && threat->hunting && ++flights_ < kFlights && flee(me, route, *threat))) to(Phase::Hide);
        }
        break;
    case Phase::Hide:
        // Stand still in the dark; a stalker that comes on is fled from again.
        if (!threat || !stalkerNear) {
            to(Phase::Watch);
            return false;
        }
        if (since_ > kLongestHide) {
            to(Phase::Watch);
            return false;
        }
        // If no way is found the phase stays Hide and the player keeps standing.
        if (closing_ && threat->distance < kRightHere + 1.0f) flee(me, route, *threat);
        break;
    }
    return true;
}

} // namespace deeper
