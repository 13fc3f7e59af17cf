/*
 * Gives the game its axes, keys and touches from one shared InputState. Each update starts a new
 * frame, lets the backend write its events, then moves the two smoothed key axes toward the keys
 * now held. That order matters, since starting the frame after the poll would wipe the new
 * presses. Sticks are mixed in only when an axis is read, so they bypass the smoothing.
 */
#include "platform/input/Input.h"

#include "platform/core/Errors.h"
#include "platform/input/InputBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace deeper {
namespace {

// Opposite directions cancel to 0, and holding both keys of one direction still counts once: D
// with the right arrow gives 1, not 2.
float keyPair(const InputState& s, KeyCode negative, KeyCode positive, KeyCode negativeAlt, KeyCode positiveAlt) {
    float v = 0.0f;
    if (s.held(positive) || s.held(positiveAlt)) v += 1.0f;
    if (s.held(negative) || s.held(negativeAlt)) v -= 1.0f;
    return v;
}

float rawHorizontal(const InputState& s) {
    return keyPair(s, KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow);
}
float rawVertical(const InputState& s) {
    return keyPair(s, KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow);
}

// The stick wins over the keys only when pushed further, so a resting pad
// never holds back the keyboard.
float withStick(float keys, float stick) { return std::abs(stick) > std::abs(keys) ? stick : keys; }

} // namespace

void Input::install(std::shared_ptr<InputBackend> backend) {
    backend_ = std::move(backend);
    // A hold may have been requested before this backend existed, so it is told the current
    // setting.
    if (backend_) backend_->setMouseHeld(mouseHeld_);
}

// The backend and the mouse hold survive this. The screen size goes back to zero until a backend
// sets it again.
void Input::reset() {
    state_ = InputState{};
    horizontal_ = 0.0f;
    vertical_ = 0.0f;
}

float Input::smooth(float current, float target, float deltaTime) {
    // Reversing snaps through zero, so a change of direction is immediate.
    if (target != 0.0f && current != 0.0f && (target > 0.0f) != (current > 0.0f)) current = 0.0f;
    const float rate = target == 0.0f ? kAxisGravity : kAxisSensitivity;
    // A negative frame time counts as zero. From 0.9 toward 1 in 0.1 s the step is 0.3, and the
    // min below stops at 1 instead of 1.2.
    const float step = rate * std::max(deltaTime, 0.0f);
    if (current < target) return std::min(current + step, target);
    return std::max(current - step, target);
}

void Input::update(float deltaTime) {
    state_.beginFrame();
    if (backend_) backend_->poll(state_);
    horizontal_ = smooth(horizontal_, rawHorizontal(state_), deltaTime);
    vertical_ = smooth(vertical_, rawVertical(state_), deltaTime);
}

float Input::GetAxisRaw(std::string_view name) {
    const Vec2 move = state_.stick(InputState::Stick::Left);
    const Vec2 look = state_.stick(InputState::Stick::Right);
    if (name == "Horizontal") return withStick(rawHorizontal(state_), move.x);
    if (name == "Vertical") return withStick(rawVertical(state_), move.y);
    if (name == "Mouse X") return state_.mouseDelta().x * kMouseAxisScale + look.x * kStickLook;
    if (name == "Mouse Y") return state_.mouseDelta().y * kMouseAxisScale + look.y * kStickLook;
    throw GameError("input axis \"" + std::string(name) + "\" is not set up");
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal") return withStick(horizontal_, state_.stick(InputState::Stick::Left).x);
    if (name == "Vertical") return withStick(vertical_, state_.stick(InputState::Stick::Left).y);
    return GetAxisRaw(name);
}

bool Input::anyKeyDown() {
    // Starts at 1 because InputState treats code 0 as out of range.
    for (int code = 1; code < kKeyCodeLimit; ++code) {
        if (state_.pressed(static_cast<KeyCode>(code))) return true;
    }
    return false;
}

int Input::touchCount() {
    return static_cast<int>(std::count_if(state_.pointers().begin(), state_.pointers().end(),
                                          [](const Pointer& p) { return !p.isMouse(); }));
}

// The index counts fingers in list order and is not a pointer id: with ids -1, 1, 0 in the list,
// index 0 gives id 1. The reference points into the state's list, so don't keep it past the next
// update.
const Pointer& Input::GetTouch(int index) {
    int seen = 0;
    for (const Pointer& p : state_.pointers()) {
        if (p.isMouse()) continue;
        if (seen++ == index) return p;
    }
    throw IndexError("touch " + std::to_string(index) + " of " + std::to_string(touchCount()));
}

void Input::setMouseHeld(bool held) {
    mouseHeld_ = held;
    if (backend_) backend_->setMouseHeld(held);
}

} // namespace deeper
