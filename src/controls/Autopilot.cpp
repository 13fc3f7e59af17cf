/*
 * Plays the game by turning what the player object reports into key and mouse events on each poll.
 * On the loading scene, poll books the level just left and taps a key; on other scenes playLevel
 * finds the player, asks AutopilotLevel for controls and hands them to write. Held keys go through
 * holdKey, which sends only changes against held_. The outcome leaves Playing once, and after that
 * poll does no more than release what is still held.
 */
#include "controls/Autopilot.h"

#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "menus/deadMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace deeper {

namespace {

constexpr int32_t kLoadingScene = 1;
constexpr float kLoadingTapEvery = 0.5f; // seconds between key taps on the loading screen
constexpr float kLongestWait = 120.0f;   // seconds without a level to play before the run gives up

// Yaw is 0 along +z and 90 along +x: a forward of (1, 0, 0) gives atan2(1, 0), which is 90
// degrees. Without a camera the eye falls back to the body's position.
PilotView lookAtSelf(testPlayer& player) {
    PilotView me;
    me.player = &player;
    me.position = player.transform().position();
    me.eye = player.cam ? player.cam->transform().position() : me.position;
    const Vec3 f = player.transform().forward();
    me.yaw = glm::degrees(std::atan2(f.x, f.z));
    me.pitch = player.Yrot;
    me.time = Time::time();
    me.stamina = player.stamina;
    me.fatigue = player.fatigue;
    me.canRun = !player.blockRun;
    me.lit = LightDrawOptimizer::PlayerLighting;
    return me;
}

std::string seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", static_cast<double>(s));
    return text;
}

} // namespace

Autopilot::Autopilot(Settings settings, std::shared_ptr<InputBackend> window)
    : settings_(settings), window_(std::move(window)) {}

// The first outcome stands, so a later failure cannot replace the verdict.
void Autopilot::fail(const std::string& why) {
    if (outcome_ != Outcome::Playing) return;
    outcome_ = Outcome::Failed;
    verdict_ = "autopilot: level " + std::to_string(levelNumber_) + ": " + why;
}

// An event goes out only when the wanted state differs from held_, so a key wanted for a hundred
// frames gives one keyDown and, at the end, one keyUp.
void Autopilot::holdKey(InputState& state, KeyCode key, bool down) {
    const auto at = std::find(held_.begin(), held_.end(), key);
    const bool wasDown = at != held_.end();
    if (down == wasDown) return;
    if (down) {
        state.keyDown(key);
        held_.push_back(key);
    } else {
        state.keyUp(key);
        held_.erase(at);
    }
}

void Autopilot::write(const PilotControls& c, float dt, InputState& state) {
    holdKey(state, KeyCode::W, c.forward);
    holdKey(state, KeyCode::S, c.back);
    holdKey(state, KeyCode::A, c.left);
    holdKey(state, KeyCode::D, c.right);
    holdKey(state, KeyCode::LeftShift, c.run);
    holdKey(state, KeyCode::E, c.use);
    // A tap goes down and up within one poll, so it never enters held_.
    for (KeyCode key : c.taps) {
        state.keyDown(key);
        state.keyUp(key);
    }
    // The player turns by the mouse's motion times its sensitivity and the frame
    // time; a mouse moves whole pixels, so the rest waits for the next frame.
    if (dt <= 0.0f) return;
    // How far one pixel turns the player in this frame. The floor of 1 on the sensitivity keeps
    // the divisions below from dividing by zero.
    const float perPixelX = Input::kMouseAxisScale * std::max(GlobalSettings::XSense, 1.0f) * dt;
    const float perPixelY = Input::kMouseAxisScale * std::max(GlobalSettings::YSense, 1.0f) * dt;
    mouseRest_ += Vec2{c.turn / perPixelX, -c.pitch / perPixelY};
    // At 0.05 per pixel a turn of 0.12 asks for 2.4 pixels: 2 are sent and 0.4 stays in
    // mouseRest_. Rounding up leaves a negative rest, as 2.6 sends 3 and keeps -0.4.
    const Vec2 whole{std::round(mouseRest_.x), std::round(mouseRest_.y)};
    mouseRest_ -= whole;
    if (whole != Vec2{0.0f}) state.mouseMotion(whole);
}

// The zero dt makes write return before its mouse part, so only key releases go out.
void Autopilot::passLoadingScreen(InputState& state) {
    // Let go of everything, and tap a key now and then: the screen lets the
    // next level in on a key once it is loaded.
    write(PilotControls{}, 0.0f, state);
    if (Time::time() - loadingTap_ < kLoadingTapEvery) return;
    loadingTap_ = Time::time();
    state.keyDown(KeyCode::Return);
    state.keyUp(KeyCode::Return);
}

void Autopilot::playLevel(InputState& state, float dt) {
    const mapGenerator* gen = mapGenerator::generator.get();
    SceneObject* body = gen ? gen->player.get() : nullptr;
    testPlayer* player = body ? body->getComponent<testPlayer>() : nullptr;
    // A body without a testPlayer component waits in this branch too, until the longest wait has
    // passed.
    if (!player || !gen->startCell) {
        // The level is still being built.
        if (Time::time() - waitingSince_ > kLongestWait) fail("no level to play after " + seconds(kLongestWait));
        return;
    }
    // Moved on in each frame that has a level, so the wait is measured from the last playable one.
    waitingSince_ = Time::time();
    // A different player object marks a new level, which gets a fresh AutopilotLevel and its own
    // clock.
    if (player_.get() != player) {
        player_ = player;
        level_ = std::make_unique<AutopilotLevel>(*gen, *player);
        levelNumber_ = mapGenerator::difficulty;
        levelStart_ = Time::time();
    }
    inLevel_ = true;
    // A disabled player component counts as death. No controls are written here; the next poll
    // releases the held keys, as the outcome is no longer Playing.
    if (!player->enabled()) {
        const deadMenu* screen = deadMenu::menu;
        const ui::Label* cause = screen ? screen->CauseOfDeathDisp.get() : nullptr;
        fail("died (" + (cause && !cause->text.empty() ? cause->text : std::string("no cause shown")) + ") while " +
             level_->doing());
        return;
    }
    // With the default settings a level of 40 rooms may take 600 + 15 * 40 = 1200 seconds.
    const float limit = settings_.baseSeconds + settings_.secondsPerRoom * static_cast<float>(gen->roomsField.size());
    if (Time::time() - levelStart_ > limit) {
        fail("out of time after " + seconds(Time::time() - levelStart_) + " while " + level_->doing());
        return;
    }
    PilotControls controls;
    if (!level_->step(lookAtSelf(*player), dt, controls)) {
        fail(level_->failure());
        return;
    }
    write(controls, dt, state);
}

void Autopilot::poll(InputState& state) {
    if (window_) {
        // Drain the window's events (its close button, the fullscreen key) and
        // keep only the screen size of what it reported.
        InputState person;
        window_->poll(person);
        state.setScreenSize(person.screenSize());
    }
    if (outcome_ != Outcome::Playing) {
        write(PilotControls{}, 0.0f, state);
        return;
    }
    const float dt = Time::deltaTime();
    const int32_t scene = SceneManager::activeSceneNumber();
    if (scene == kLoadingScene) {
        // Only playLevel sets inLevel_, so this block runs once for each level left, and a loading
        // screen at the start of the run counts as no level.
        if (inLevel_) {
            // The elevator carried the player out of the level.
            inLevel_ = false;
            levelTimes_.push_back(Time::time() - levelStart_);
            Log::info("autopilot: level " + std::to_string(levelNumber_) + " finished in " +
                      seconds(levelTimes_.back()) + " of game time");
            waitingSince_ = Time::time();
            // This object was built on the generator and player of the scene just left, so it goes
            // before the next level comes in.
            level_.reset();
            if (levelsFinished() >= settings_.levels) {
                outcome_ = Outcome::Finished;
                verdict_ = "autopilot: finished " + std::to_string(levelsFinished()) + " levels";
                return;
            }
        }
        if (Time::time() - waitingSince_ > kLongestWait) {
            fail("the next level never came in after " + seconds(kLongestWait));
            return;
        }
        passLoadingScreen(state);
        return;
    }
    // A scene with neither level nor player also lands here and uses up the longest wait.
    playLevel(state, dt);
}

} // namespace deeper
