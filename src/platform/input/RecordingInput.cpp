/*
 * Records input by comparing the state before and after the wrapped backend's poll. poll copies
 * the state, lets the inner backend write to it, and has difference reduce the change to an
 * InputFrame in which unchanged parts stay unset. It then adds the frame time and any new view
 * size, and hands the frame to the sink.
 */
#include "platform/input/RecordingInput.h"

#include "platform/core/Time.h"

namespace deeper {

bool samePointer(const Pointer& a, const Pointer& b) {
    return a.id == b.id && a.position == b.position && a.delta == b.delta && a.phase == b.phase &&
           a.pressedThisFrame == b.pressedThisFrame;
}

namespace {

bool samePointers(const std::vector<Pointer>& a, const std::vector<Pointer>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!samePointer(a[i], b[i])) return false;
    }
    return true;
}

// The presses and releases of one key that turn `before` into `after`: a key
// tapped within one frame reads as pressed and released, so it goes down and up.
void keySteps(KeyCode key, const InputState& before, const InputState& after, std::vector<InputFrame::KeyStep>& out) {
    const bool pressed = after.pressed(key);
    const bool released = after.released(key);
    bool held = before.held(key);
    auto step = [&](bool down) {
        out.push_back({key, down});
        held = down;
    };
    // The starting state fixes the order, since a held key has to go up before it can go down
    // again. Held with both flags set gives up then down and ends held; not held gives down then
    // up.
    if (held) {
        if (released) step(false);
        if (pressed) step(true);
    } else {
        if (pressed) step(true);
        if (released) step(false);
    }
    // The flags alone may not account for the held state; one more step makes the key end as it
    // does in `after`.
    if (held != after.held(key)) step(after.held(key));
}

} // namespace

RecordingInput::RecordingInput(std::shared_ptr<InputBackend> inner, Sink sink, ViewSize viewSize)
    : inner_(std::move(inner)), sink_(std::move(sink)), viewSize_(std::move(viewSize)) {}

InputFrame RecordingInput::difference(const InputState& before, const InputState& after) {
    InputFrame frame;
    for (int code = 1; code < kKeyCodeLimit; ++code) {
        const auto key = static_cast<KeyCode>(code);
        // A tap inside one frame leaves held false on both sides, so the flags are tested too.
        if (before.held(key) != after.held(key) || after.pressed(key) || after.released(key)) {
            keySteps(key, before, after, frame.keys);
        }
    }
    if (after.mouseDelta() != before.mouseDelta()) frame.mouseDelta = after.mouseDelta();
    if (after.mousePosition() != before.mousePosition()) frame.mousePosition = after.mousePosition();
    if (after.scrollDelta() != before.scrollDelta()) frame.scroll = after.scrollDelta();
    if (after.stick(InputState::Stick::Left) != before.stick(InputState::Stick::Left)) {
        frame.leftStick = after.stick(InputState::Stick::Left);
    }
    if (after.stick(InputState::Stick::Right) != before.stick(InputState::Stick::Right)) {
        frame.rightStick = after.stick(InputState::Stick::Right);
    }
    if (after.screenSize() != before.screenSize()) frame.screenSize = after.screenSize();
    // When the pointers are gone this stores a set but empty list, which replay applies; unset
    // means no change.
    if (!samePointers(before.pointers(), after.pointers())) frame.pointers = after.pointers();
    return frame;
}

void RecordingInput::poll(InputState& state) {
    // Copied before the inner poll, which writes into the same state.
    const InputState before = state;
    inner_->poll(state);
    InputFrame frame = difference(before, state);
    frame.deltaTime = Time::deltaTime();
    if (viewSize_) {
        const IVec2 view = viewSize_();
        // lastView_ starts empty and so equals no size: the first frame polled carries the view
        // size, later ones only when it changes.
        if (view != lastView_) frame.viewSize = view;
        lastView_ = view;
    }
    ++frames_;
    if (sink_) sink_(frame);
}

void RecordingInput::setMouseHeld(bool held) { inner_->setMouseHeld(held); }

} // namespace deeper
