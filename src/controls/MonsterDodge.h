#pragma once

#include "controls/AutopilotWalker.h"
#include "controls/MonsterWatch.h"
#include "controls/PilotControls.h"
#include "controls/PilotView.h"

#include <string>
#include <vector>

namespace deeper {

class AutopilotRoute;
class Monster;

// What the autopilot does about a monster it notices, before its own errand:
// a spider is stared down (it freezes while it is looked at); a stalker that
// hunts the player, comes on, stands very close, or sees the player standing in
// the light is run from along a way that keeps clear of it, and then waited out,
// standing still (the lighter stays out: in the dark a monster cannot see the
// player), until it has gone. A stalker that only stands about in the dark, or
// has stood still for a while (stuck, or waiting), is walked past, not too near.
// The errand starts again afterwards.
class MonsterDodge {
public:
    // True while the dodge has the controls this frame.
    bool step(const PilotView& me, const AutopilotRoute& route, float dt, PilotControls& out);
    int dodges() const { return dodges_; }
    // The last monster dodged and where it stood, for messages.
    const std::string& lastName() const { return lastName_; }
    Vec3 lastAt() const { return lastAt_; }

    static constexpr float kTooClose = 7.0f;     // metres: a stalker coming on nearer than this is fled from
    static constexpr float kRightHere = 3.5f;    // metres: a stalker this near is fled from in any case
    static constexpr float kInTheLight = 1.0f;   // player lighting above which a monster in sight sees the player
    static constexpr float kStareRange = 12.0f;  // metres: a spider in sight nearer than this is stared at
    static constexpr float kLongestStare = 8.0f; // seconds, then the errand goes on for a while
    static constexpr float kStareRest = 10.0f;   // seconds of errand before a spider is stared at again...
    static constexpr float kStareNear = 6.0f;    // ...unless it comes on nearer than this
    static constexpr float kLongestHide = 8.0f;  // seconds standing still before trying again
    static constexpr float kFleeLength = 40.0f;  // metres of the longest flight
    static constexpr int kFlights = 4;           // flights in a row before standing still
    static constexpr float kStillFor = 5.0f;     // seconds a monster stands still before it is walked past
    static constexpr float kStillRadius = 0.5f;  // metres it may shift and still count as standing

private:
    enum class Phase { Watch, Stare, Flee, Hide };

    void to(Phase phase);
    bool flee(const PilotView& me, const AutopilotRoute& route, const MonsterWatch::Threat& threat);
    // Whether a stalker is a danger now: it hunts, comes on, is right here, or sees the player lit.
    bool dangerous(const PilotView& me, const MonsterWatch::Threat& threat) const;
    // Seconds the monster has stood where it stands now, as far as the player has seen.
    float stillFor(const MonsterWatch::Threat& threat, float time);
    void aimAt(const PilotView& me, Vec3 at, float dt, PilotControls& out) const;

    MonsterWatch watch_;
    Phase phase_ = Phase::Watch;
    float since_ = 0.0f;
    float stareRest_ = 0.0f; // seconds before the next stare
    AutopilotWalker walker_;
    int dodges_ = 0;
    int flights_ = 0; // flights since the last calm
    // Where each monster was last seen to stand, and since when.
    struct Sighting {
        const Monster* monster = nullptr;
        Vec3 at{0.0f};
        float since = 0.0f;
    };
    std::vector<Sighting> sightings_;
    const Monster* last_ = nullptr; // the threat of the last frame and how far it was
    float lastDistance_ = 0.0f;
    Vec3 lastAt_{0.0f};
    std::string lastName_;
    bool closing_ = false;
};

} // namespace deeper
