#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

#include <bitset>
#include <utility>
#include <vector>

namespace deeper {

// A mouse or one touch finger. Positions are screen pixels with (0, 0) at the
// lower-left corner, as the interface counts them.
struct Pointer {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    static constexpr int kMouseId = -1;

    int id = 0; // fingers: 0, 1, ... lowest free first; the mouse: kMouseId
    Vec2 position{0.0f};
    Vec2 delta{0.0f}; // this frame's motion
    Phase phase = Phase::Began;
    // Went down this frame: still true when it also came up in the same frame
    // (a quick tap), whose phase then reads Ended.
    bool pressedThisFrame = false;
    bool isMouse() const { return id == kMouseId; }
};

// What the backends write: one frame of keys, motion, pointers and the screen
// size. Events between two frames accumulate, so a key pressed and released
// within one frame still counts as pressed and as released.
class InputState {
public:
    // Starts a frame: this frame's presses, releases and motion are cleared,
    // ended pointers go, began and moved ones become stationary.
    void beginFrame();

    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void releaseAllKeys(); // focus lost: nothing stays held
    void mouseMotion(Vec2 delta) { mouseDelta_ += delta; }
    void mousePosition(Vec2 position) { mousePosition_ = position; }
    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position, bool canceled = false);
    void setScreenSize(IVec2 size) { screenSize_ = size; }
    // Wheel notches this frame: positive away from the player.
    void scroll(float notches) { scroll_ += notches; }
    // A game controller's sticks, -1..1 with y up, dead zone already taken off;
    // they keep their value until the next motion, like a held key.
    enum class Stick { Left, Right };
    void setStick(Stick stick, Vec2 value) { sticks_[static_cast<int>(stick)] = value; }
    // A replay puts a frame's pointers back as they were recorded, deltas and
    // phases included.
    void restorePointers(std::vector<Pointer> pointers) { pointers_ = std::move(pointers); }

    bool held(KeyCode key) const { return test(held_, key); }
    bool pressed(KeyCode key) const { return test(pressed_, key); }
    bool released(KeyCode key) const { return test(released_, key); }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 mousePosition() const { return mousePosition_; }
    float scrollDelta() const { return scroll_; }
    Vec2 stick(Stick stick) const { return sticks_[static_cast<int>(stick)]; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;
    IVec2 screenSize() const { return screenSize_; }

private:
    static bool test(const std::bitset<kKeyCodeLimit>& bits, KeyCode key);
    Pointer* findPointer(int id);

    std::bitset<kKeyCodeLimit> held_;
    std::bitset<kKeyCodeLimit> pressed_;
    std::bitset<kKeyCodeLimit> released_;
    Vec2 mouseDelta_{0.0f};
    Vec2 mousePosition_{0.0f};
    float scroll_ = 0.0f;
    Vec2 sticks_[2]{Vec2(0.0f), Vec2(0.0f)};
    std::vector<Pointer> pointers_;
    IVec2 screenSize_{0};
};

} // namespace deeper
