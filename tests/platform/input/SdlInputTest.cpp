/*
 * Pushes hand-made SDL events into the queue and checks what SdlInput turns them into when
 * Input::update polls it. The helpers fill in an event and queue it, and nothing reaches the game
 * until the next update, so events pushed together land in one frame. The hidden window is 200 x
 * 100, and the expected pixel positions follow from that size. SDL counts y from the top while
 * Input counts from the bottom, so heights come out flipped.
 */
#include "platform/input/SdlInput.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace deeper {
namespace {

// A hidden window under the offscreen video driver, and SdlInput on it.
class SdlInputTest : public ::testing::Test {
protected:
    // The order matters: SDL's video must be up before the window, and the window before the
    // backend that is built on it. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        backend = std::make_shared<SdlInput>(window);
        Input::reset();
        Input::install(backend);
        Input::update(0.016f); // drains whatever the window itself queued
    }
    void TearDown() override {
        // Input shares ownership of the backend, so it lets go first. Then the fixture drops its
        // own reference, and only after that is the window destroyed.
        Input::install(nullptr);
        Input::reset();
        backend.reset();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.0f;
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative number on an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Fills in the key symbol and no scancode, so the mapping has to go by the symbol. A nonzero
    // repeat marks the events that SDL sends while a key stays down.
    static void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Takes x and y in window pixels counted from the upper-left corner, unlike pushFinger.
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    SDL_Window* window = nullptr;
    std::shared_ptr<SdlInput> backend;
};

TEST_F(SdlInputTest, TouchEventsBecomePointersWithSmallIdsAndScreenPixels) {
    // SDL's finger ids can be any number, so 9001 and 42 become 0 and 1 in order of arrival.
    pushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 42, 0.75f, 0.5f);
    Input::update(0.016f);
    EXPECT_EQ(Input::screenSize(), IVec2(200, 100));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    // 0.25 of 200 is 50, and y turns over: (1 - 0.25) x 100 = 75.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 75)) << "pixels from the lower-left corner";
    EXPECT_EQ(Input::GetTouch(1).id, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(150, 50));

    pushFinger(SDL_FINGERMOTION, 42, 0.8f, 0.5f);
    pushFinger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
    Input::update(0.016f);
    // Looked up by id, which stays the same for as long as the finger is down.
    EXPECT_EQ(Input::state().pointer(1)->phase, Pointer::Phase::Moved);
    EXPECT_EQ(Input::GetTouch(0).phase, Pointer::Phase::Ended);

    // Finger 9001 had its last frame on the update before, so its id 0 is free again while 42
    // still holds 1.
    pushFinger(SDL_FINGERDOWN, 7, 0.1f, 0.9f);
    Input::update(0.016f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).id, 0) << "a new finger takes the lowest free id";
    // The list keeps order of arrival, so the older finger comes first although its id is higher.
    EXPECT_EQ(Input::GetTouch(0).id, 1);
}

TEST_F(SdlInputTest, OnlyTheLeftMouseButtonPressesTheInterface) {
    // Looking around with the right button held must not click what lies under the mouse.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 30);
    Input::update(0.016f);
    // The right button still counts as a key, it just makes no pointer.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    EXPECT_EQ(Input::state().pointer(Pointer::kMouseId), nullptr);

    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30);
    Input::update(0.016f);
    const Pointer* mouse = Input::state().pointer(Pointer::kMouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->phase, Pointer::Phase::Began);
    // Only y is turned over: 100 - 30 = 70.
    EXPECT_EQ(mouse->position, Vec2(20, 70)) << "pixels from the lower-left corner";

    // The left button is still down, so its pointer must live on.
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 30);
    Input::update(0.016f);
    ASSERT_NE(Input::state().pointer(Pointer::kMouseId), nullptr);
    EXPECT_NE(Input::state().pointer(Pointer::kMouseId)->phase, Pointer::Phase::Ended)
        << "letting the right button go leaves the left one's press alone";
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 30);
    Input::update(0.016f);
    // A lookup by id no longer finds a pointer that has ended, though the full list still shows it
    // for this one frame. Code that waits for a release has to read the list.
    EXPECT_EQ(Input::state().pointer(Pointer::kMouseId), nullptr);
    ASSERT_EQ(Input::state().pointers().size(), 1u);
    EXPECT_EQ(Input::state().pointers()[0].phase, Pointer::Phase::Ended) << "the left button's release ends it";
}

TEST_F(SdlInputTest, SdlKeysMapToTheGamesCodesAndRepeatsAreIgnored) {
    pushKey(SDL_KEYDOWN, SDLK_LSHIFT);
    pushKey(SDL_KEYDOWN, SDLK_e);
    pushKey(SDL_KEYDOWN, SDLK_UP);
    Input::update(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    // The arrow key drives the axis as well. One short frame is not enough to reach 1, so only the
    // sign is checked.
    EXPECT_GT(Input::GetAxis("Vertical"), 0.0f);

    // Marked as a repeat. E stays held but must not count as pressed again, or a held key would
    // fire over and over.
    pushKey(SDL_KEYDOWN, SDLK_e, 1);
    pushKey(SDL_KEYUP, SDLK_LSHIFT);
    Input::update(0.016f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E)) << "a held key's repeats are not new presses";
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));

    EXPECT_EQ(SdlInput::mapKey(SDLK_m), KeyCode::M);
    EXPECT_EQ(SdlInput::mapKey(SDLK_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(SdlInput::mapKey(SDLK_SPACE), KeyCode::Space);
    EXPECT_EQ(SdlInput::mapKey(SDLK_LEFT), KeyCode::LeftArrow);
    // A key that the game has no use for gives no code, so callers must test the result.
    EXPECT_EQ(SdlInput::mapKey(SDLK_CAPSLOCK), std::nullopt);
}

TEST_F(SdlInputTest, QuitAndFullscreenKeyAreNotedForTheApplication) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // F11 and the quit event are kept by the backend for the application to ask about.
    pushKey(SDL_KEYDOWN, SDLK_F11);
    Input::update(0.016f);
    EXPECT_TRUE(backend->quitRequested());
    EXPECT_TRUE(backend->takeFullscreenToggle());
    // Taking the toggle clears it, so one key press switches the window once.
    EXPECT_FALSE(backend->takeFullscreenToggle());
}

} // namespace
} // namespace deeper
