/*
 * Drives Input with scripted events and checks what the game reads frame by frame. Events are
 * scheduled by frame number, and each Input::update plays the next frame, starting from 0. The
 * first tests build their script in code through the fixture, and the later ones parse it from
 * text and check the error messages. The last test covers the key names that such text uses.
 */
#include "platform/input/Input.h"
#include "platform/core/Errors.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// Input is global, so the backend is taken out and the state reset after each test. Otherwise held
// keys and ramped axes would carry over to the next one.
class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        script = std::make_shared<ScriptedInput>();
        Input::install(script);
    }
    void TearDown() override {
        Input::install(nullptr);
        Input::reset();
    }
    // Plays one frame. The frame time matters to the axes that ramp, while keys and pointers
    // depend on the frame count.
    void frame(float dt = 0.1f) { Input::update(dt); }

    std::shared_ptr<ScriptedInput> script;
};

TEST_F(ScriptedInputTest, KeysAreHeldPressedAndReleasedOnTheirFrames) {
    // The end frame of hold is the frame of release: LeftShift is held on 1 and 2 and reads as up
    // on 3. A tap goes down on its frame and up on the next.
    script->hold(1, 3, KeyCode::LeftShift).tap(2, KeyCode::E).keyDown(4, KeyCode::M).keyUp(4, KeyCode::M);
    struct Expect {
        bool shiftHeld, shiftDown, shiftUp, eHeld, eDown, eUp, mDown, mUp;
    };
    // On its release frame a key is no longer held. M on frame 4 goes down and up between two
    // reads, so it reports both edges though it never reads as held.
    const Expect frames[] = {
        {false, false, false, false, false, false, false, false}, // 0
        {true, true, false, false, false, false, false, false},   // 1
        {true, false, false, true, true, false, false, false},    // 2
        {false, false, true, false, false, true, false, false},   // 3
        {false, false, false, false, false, false, true, true},   // 4: down and up within one frame
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        frame();
        const Expect& e = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(Input::GetKey(KeyCode::LeftShift), e.shiftHeld);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::LeftShift), e.shiftDown);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::LeftShift), e.shiftUp);
        EXPECT_EQ(Input::GetKey(KeyCode::E), e.eHeld);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::E), e.eDown);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::E), e.eUp);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::M), e.mDown);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::M), e.mUp);
    }
    // Scripts may give keys by number, as in "down 109", so these values must not shift.
    EXPECT_EQ(static_cast<int>(KeyCode::LeftShift), 304);
    EXPECT_EQ(static_cast<int>(KeyCode::E), 101);
    EXPECT_EQ(static_cast<int>(KeyCode::M), 109);
}

TEST_F(ScriptedInputTest, MovementAxesRampFallBackAndSnapWhenReversed) {
    // W is let go on frame 5, the same frame on which DownArrow goes down, so the axis turns round
    // without a pause.
    script->hold(0, 5, KeyCode::W).hold(5, 7, KeyCode::DownArrow).keyDown(0, KeyCode::D);
    // The axis moves by 3 per second, 0.3 a frame here, and stops at 1 where 0.9 + 0.3 would pass
    // it. On frame 5 the reversal drops it to 0 before the step, giving -0.3 instead of 0.7. With
    // no key held from frame 7 it goes back by the same step and rests at 0.
    const float vertical[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f, -0.3f, -0.6f, -0.3f, 0.0f, 0.0f};
    for (size_t i = 0; i < std::size(vertical); ++i) {
        frame(0.1f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), vertical[i], 1e-5f) << "frame " << i;
    }
    // D is never released, so after ten frames this axis is at its end. The raw axis skips the
    // ramp and shows just the keys.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(ScriptedInputTest, MouseAxesAreThisFramesMotion) {
    // Motions within one frame add up: 10 + 2 = 12, which the axis scales by 0.1 to 1.2. Nothing
    // is kept for the next frame.
    script->mouseMotion(0, {10.0f, -5.0f}).mouseMotion(0, {2.0f, 0.0f});
    frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    // An axis name that Input does not know is an error and does not read as 0.
    EXPECT_THROW(Input::GetAxis("Jump"), GameError);
}

TEST_F(ScriptedInputTest, PointersKeepTheirIdsThroughTheirPhases) {
    // The first number is the frame and the second the finger. Finger 2 goes down and up on frame
    // 4 to cover a touch shorter than a frame.
    script->screenSize(0, {800, 480})
        .pointerDown(0, 0, {100, 100})
        .pointerDown(1, 1, {500, 300})
        .pointerMove(2, 0, {130, 90})
        .pointerUp(3, 0)
        .pointerDown(4, 2, {10, 10})
        .pointerUp(4, 2);
    frame();
    EXPECT_EQ(Input::screenSize(), IVec2(800, 480));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Pointer::Phase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 0 has no event on this frame, so it turns from Began to Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, Pointer::Phase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).id, 1);
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, Pointer::Phase::Moved);
    // The delta is the motion since the last frame: 130 - 100 = 30 and 90 - 100 = -10.
    EXPECT_EQ(Input::GetTouch(0).delta, Vec2(30, -10));
    frame();
    // A lifted finger stays in the list for one more frame, at its last position, so the game can
    // see the release.
    EXPECT_EQ(Input::GetTouch(0).phase, Pointer::Phase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(130, 90));
    frame();
    ASSERT_EQ(Input::touchCount(), 2) << "finger 0 is gone; finger 2 tapped within this frame";
    // Index and id part here: with finger 0 gone, index 0 holds id 1. Code that follows a finger
    // has to go by its id.
    EXPECT_EQ(Input::GetTouch(0).id, 1);
    EXPECT_EQ(Input::GetTouch(1).id, 2);
    EXPECT_TRUE(Input::GetTouch(1).pressedThisFrame);
    // The quick tap is listed once with both its press and its end, so it is not lost.
    EXPECT_EQ(Input::GetTouch(1).phase, Pointer::Phase::Ended);
    // Valid indices stop below touchCount, which is 2 here.
    EXPECT_THROW(Input::GetTouch(2), IndexError);
}

TEST(ScriptedInputFile, ReadsEveryActionAndReplaysTheSameWay) {
    // A # starts a comment on its own line or after an action. The lines need not be in frame
    // order, as the mouse motion on 1 comes after the release on 2.
    auto script = ScriptedInput::fromText(R"(# walk, look, use
0 screen 640 360
0 down w
2 up w       # stop
1 mouse 5 -2
3 tap e
4 touch 0 10 20
5 move 0 15 20
6 lift 0
7 down leftshift
7 down 109
)",
                                          "walk.txt");
    Input::reset();
    Input::install(script);
    std::vector<std::string> seen;
    for (int i = 0; i < 9; ++i) {
        Input::update(0.02f);
        // Collects one letter for each thing active on the frame, so that the whole run can be
        // compared as a list of strings.
        std::string s;
        if (Input::GetKey(KeyCode::W)) s += "w";
        if (Input::GetAxisRaw("Mouse X") != 0.0f) s += "m";
        if (Input::GetKeyDown(KeyCode::E)) s += "e";
        if (Input::touchCount() > 0) s += "t";
        if (Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::M)) s += "S";
        seen.push_back(s);
    }
    // The finger lifted on frame 6 still counts there, which gives the third "t". The keys pressed
    // on 7 are not released, so "S" repeats on 8.
    EXPECT_EQ(seen, (std::vector<std::string>{"w", "wm", "", "e", "t", "t", "t", "S", "S"}));
    EXPECT_EQ(Input::screenWidth(), 640);
    // The last event is on frame 7 and nine frames were played.
    EXPECT_TRUE(script->finished());
    Input::install(nullptr);
    Input::reset();
}

TEST(ScriptedInputFile, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The first row has a good line before the bad one, so the number in the message must be that
    // of the failing line and not always 1.
    const Case cases[] = {
        {"0 down w\nx down w", "walk.txt:2"},      {"0 press w", "unknown action \"press\""},
        {"0 down shift", "unknown key \"shift\""}, {"0 mouse 5", "mouse needs 2 numbers"},
        {"-1 down w", "frames start at 0"},        {"0 down w w", "unexpected \"w\""},
        {"0 screen 0 100", "at least 1 x 1"},      {"5", "an action follows"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInput::fromText(c.text, "walk.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(KeyNames, NamesAndNumbersGiveTheGamesCodes) {
    // Case does not matter in names. A single digit means the digit key, so "7" is Alpha7, while
    // "304" is taken as a key code.
    const std::pair<const char*, KeyCode> cases[] = {
        {"w", KeyCode::W},           {"E", KeyCode::E},           {"leftshift", KeyCode::LeftShift},
        {"304", KeyCode::LeftShift}, {"escape", KeyCode::Escape}, {"space", KeyCode::Space},
        {"up", KeyCode::UpArrow},    {"f12", KeyCode::F12},       {"7", KeyCode::Alpha7},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(keyCodeFromName(name), code) << name;
    // Unknown names and numbers out of range give no key instead of throwing.
    EXPECT_EQ(keyCodeFromName("f13"), std::nullopt);
    EXPECT_EQ(keyCodeFromName("9999"), std::nullopt);
}

} // namespace
} // namespace deeper
