#pragma once

#include "controls/AutopilotLevel.h"
#include "controls/PilotControls.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBackend.h"
#include "platform/math/MathTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace deeper {

class testPlayer;

// A player program: plays the game through the input a person gives, the keys
// W A S D, Left Shift and E and the mouse's motion, written into the input
// state as a keyboard and mouse would. It looks at the screen's world the way a
// person does (where it stands, what the use button offers, the death screen),
// plays each level to its elevator, lets the loading screen in with a key, and
// keeps count: the run has finished when the elevator has carried it out of the
// last level asked for, and has failed, with one line saying why, when the
// player died, got stuck or ran out of time.
//
// In a window it wraps the window's own input, which it still polls (so closing
// the window works) but whose keys and mouse it ignores.
class Autopilot final : public InputBackend {
public:
    struct Settings {
        int levels = 1; // elevator rides to finish
        // Seconds of game time a level may take: a base and a share per room.
        float baseSeconds = 600.0f;
        float secondsPerRoom = 15.0f;
    };
    enum class Outcome { Playing, Finished, Failed };

    explicit Autopilot(Settings settings, std::shared_ptr<InputBackend> window = nullptr);

    void poll(InputState& state) override;
    // The person's mouse stays free while the autopilot plays.
    void setMouseHeld(bool) override {}

    Outcome outcome() const { return outcome_; }
    // One line: what happened to the run.
    const std::string& verdict() const { return verdict_; }
    int levelsFinished() const { return static_cast<int>(levelTimes_.size()); }
    // Seconds of game time each finished level took.
    const std::vector<float>& levelTimes() const { return levelTimes_; }

private:
    void playLevel(InputState& state, float dt);
    void passLoadingScreen(InputState& state);
    void fail(const std::string& why);
    void write(const PilotControls& controls, float dt, InputState& state);
    void holdKey(InputState& state, KeyCode key, bool down);

    Settings settings_;
    std::shared_ptr<InputBackend> window_;
    Outcome outcome_ = Outcome::Playing;
    std::string verdict_;
    std::vector<float> levelTimes_;
    int levelNumber_ = -1; // the difficulty being played
    Ref<testPlayer> player_;
    std::unique_ptr<AutopilotLevel> level_;
    float levelStart_ = 0.0f;
    bool inLevel_ = false; // the last frame played a level
    float loadingTap_ = 0.0f;
    float waitingSince_ = 0.0f; // when the last level ended, or the run began
    std::vector<KeyCode> held_;
    Vec2 mouseRest_{0.0f}; // the part of a pixel not yet moved
};

} // namespace deeper
