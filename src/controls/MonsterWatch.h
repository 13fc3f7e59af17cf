#pragma once

#include "controls/PilotView.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <optional>

namespace deeper {

class Monster;

// What the autopilot notices of the monsters, as a person at the screen would:
// one in sight within a room or two, or one close enough to be heard breathing
// behind a wall. The nearest such monster is the threat of the frame.
class MonsterWatch {
public:
    struct Threat {
        Ref<Monster> monster;
        Vec3 at{0.0f};
        float distance = 0.0f;
        bool seen = false;    // in plain sight of the eye
        bool spider = false;  // freezes while it is looked at
        bool hunting = false; // it has found the player and comes for it
    };

    std::optional<Threat> nearest(const PilotView& me) const;

    static constexpr float kSightRange = 14.0f; // metres a monster is made out in the dark
    static constexpr float kHearing = 5.0f;     // metres a monster is heard through walls
};

} // namespace deeper
