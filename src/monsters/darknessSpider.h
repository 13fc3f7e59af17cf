#pragma once

#include "monsters/Monster.h"

namespace deeper {

class AudioSource;

// A monster that reacts to being looked at. While the player's camera has it in
// view within 15 units it falls silent; if it cannot see the player then, it
// freezes where it stands; if it can, it takes the player as found and hides,
// walking away along its hiding direction for maxHideTime seconds, after which it
// hunts like any monster and comes back for the player.
class darknessSpider final : public Monster {
public:
    const char* typeName() const override { return "darknessSpider"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The normal frame: the monster's senses and behaviour step.
    void InvisibleBehaviour();
    // Whether the player's camera has the spider's body in view.
    bool watched() const;

    // Scene data.
    float maxHideTime = 0.0f; // seconds one hiding lasts

    // Runtime state.
    AudioSource* src = nullptr; // the continuous sound
    Vec3 hideDir{0.0f};         // world direction of hiding
    float prevL = 0.0f;         // lighting reference for turning while hiding
    float prevRotCoef = 1.0f;   // sign of the next turn of hideDir
    float hideTimer = 0.0f;     // time left of the current hiding
    bool frozen = false;        // this frame it was watched from behind cover and stood still

    static constexpr float kWatchedRange = 15.0f;
};

} // namespace deeper
