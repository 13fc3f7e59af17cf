/*
 * Checks that desktop keys, the wheel and a game controller drive the same item and movement
 * controls. Each fixture installs its backend through the bench and then takes three items, A, B
 * and C, so every test begins with C selected in the last slot. Input is queued first and takes
 * effect only when frames are run, so each check follows at least one frame.
 */
#include "ControlsBench.h"

#include "controls/GamepadBindings.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/Collider.h"
#include "player/testPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace deeper::controlstest {
namespace {

// Keys and the wheel as a desktop player presses them, played by a script.
class DesktopKeys : public ControlsBench {
protected:
    void SetUp() override {
        ControlsBench::SetUp();
        script = std::make_shared<ScriptedInput>();
        start(script);
        for (const char* n : {"A", "B", "C"}) player->TakeItem(tool(n));
    }
    void press(KeyCode key) {
        // Queued for the script's current frame, so it has to be scheduled before the frames that
        // play it.
        script->tap(script->frame(), key);
        frames(2);
    }
    void wheel(float notches) {
        script->scroll(script->frame(), notches);
        frames(1);
    }
    std::shared_ptr<ScriptedInput> script;
};

// With slots A, B, C and C selected, one notch away gives B; two notches back go to C and then
// round to A. Only three slots are filled, so the fourth digit leaves B selected.
TEST_F(DesktopKeys, WheelAndDigitsSelectItems) {
    ASSERT_EQ(selected(), "C") << "the last one taken";
    wheel(1.0f);
    EXPECT_EQ(selected(), "B") << "the wheel turned away goes back a slot";
    wheel(-1.0f);
    wheel(-1.0f);
    EXPECT_EQ(selected(), "A") << "toward the player goes on, wrapping round";
    press(KeyCode::Alpha2);
    EXPECT_EQ(selected(), "B");
    press(KeyCode::Alpha4);
    EXPECT_EQ(selected(), "B") << "an empty slot changes nothing";
}

// The inventory counts only stored items: 3 at first, 2 with one in the hand, 3 again once stored,
// and 2 after the throw.
TEST_F(DesktopKeys, GTakesTheItemIntoTheHandQStoresItAndGThrowsIt) {
    press(KeyCode::G);
    EXPECT_EQ(inHand(), "C");
    EXPECT_EQ(button->caption, "throw");
    EXPECT_EQ(player->inventory.size(), 2u);
    press(KeyCode::Q);
    EXPECT_EQ(inHand(), "") << "activate with nothing to activate stores the held item";
    EXPECT_EQ(player->inventory.size(), 3u);
    press(KeyCode::G);
    // Kept before the throw, because the button's own reference is empty afterwards.
    throwable* held = button->itemInHandScr.get();
    ASSERT_NE(held, nullptr);
    press(KeyCode::G);
    EXPECT_EQ(inHand(), "") << "a second G throws";
    EXPECT_EQ(player->inventory.size(), 2u);
    EXPECT_TRUE(held->col->enabled()) << "the thrown item flies with its collider";
}

// A game controller through the real SDL backend: its events are pushed on
// SDL's queue as a plugged-in pad sends them.
class Gamepad : public ControlsBench {
protected:
    void SetUp() override {
        ControlsBench::SetUp();
        sdl = std::make_shared<SdlInput>(nullptr);
        // The bindings go on before start, which already runs a frame with this backend.
        GamepadBindings::apply(*sdl);
        start(sdl);
        for (const char* n : {"A", "B", "C"}) player->TakeItem(tool(n));
    }
    static void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        // Axis, button and removal events carry the same pad id, so that they all speak for one
        // controller.
        e.caxis.which = 7;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a
        // negative number on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Inside this fixture the name hides the bench's use button pointer; inHand still reads that
    // pointer, being a method of the bench.
    static void button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 7;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void tapButton(SDL_GameControllerButton b) {
        button(b, true);
        // Press and release each get a frame, so the two are not handled in one poll.
        frames(1);
        button(b, false);
        frames(1);
    }
    std::shared_ptr<SdlInput> sdl;
};

TEST_F(Gamepad, ShouldersSelectAndFaceButtonsUseAndThrow) {
    ASSERT_EQ(selected(), "C");
    tapButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(selected(), "B");
    tapButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    tapButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(selected(), "A");
    tapButton(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(inHand(), "A") << "B takes the item into the hand";
    tapButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(inHand(), "") << "A, the use button, throws it";
}

TEST_F(Gamepad, RightStickTurnsTheViewAtTheLookSensitivityAndStopsWhenReleased) {
    const Quat before = player->transform().rotation();
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frames(50); // one second
    // The angle between the two rotations has no sign: this measures how far the view turned, not
    // which way.
    const float yaw = glm::degrees(glm::angle(glm::inverse(before) * player->transform().rotation()));
    EXPECT_NEAR(yaw, Input::kStickLook * 120.0f, 6.0f) << "full tilt, default sensitivity, one second";
    EXPECT_FLOAT_EQ(player->Yrot, 0.0f);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767); // pushed up: looks up
    frames(10);
    // Ten frames at fifty a second are 0.2 s; looking up makes Yrot negative.
    EXPECT_NEAR(player->Yrot, -Input::kStickLook * 100.0f * 0.2f, 1.0f)
        << "a fifth of a second at the vertical sensitivity";
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 1000); // inside the dead zone
    axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    // One frame lets the released stick take effect before the resting view is recorded.
    frames(1);
    const Quat rest = player->transform().rotation();
    const float pitch = player->Yrot;
    frames(10);
    EXPECT_NEAR(glm::angle(glm::inverse(rest) * player->transform().rotation()), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(player->Yrot, pitch);
}

TEST_F(Gamepad, LeftStickWalksTriggerRunsAndUnpluggingLetsGo) {
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "forward at once, no key ramp";
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(player->runing);
    // The stick and trigger are never set back to zero, so the stop below must come from the
    // removal alone.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 7;
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(player->runing);
}

} // namespace
} // namespace deeper::controlstest
