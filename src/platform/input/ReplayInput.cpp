/*
 * Feeds recorded frames back into an InputState, one per poll. A poll reports the frame start,
 * passes on a new view size, then applies the frame's keys, motion and pointers. A caller that
 * needs the frame's length has to ask nextDeltaTime before poll, because poll moves on to the next
 * frame.
 */
#include "platform/input/ReplayInput.h"

namespace deeper {

ReplayInput::ReplayInput(std::vector<InputFrame> frames, ViewSize onViewSize, FrameStart onFrameStart)
    : frames_(std::move(frames)), onViewSize_(std::move(onViewSize)), onFrameStart_(std::move(onFrameStart)) {}

float ReplayInput::nextDeltaTime() const {
    return finished() ? 1.0f / 60.0f : frames_[static_cast<size_t>(next_)].deltaTime;
}

void ReplayInput::apply(const InputFrame& frame, InputState& state) {
    // Order counts: down then up replays a tap, and swapping them would leave the key held.
    for (const InputFrame::KeyStep& step : frame.keys) {
        if (step.down) {
            state.keyDown(step.key);
        } else {
            state.keyUp(step.key);
        }
    }
    // A frame starts with no motion, so adding the recorded motion gives it exactly.
    if (frame.mouseDelta) state.mouseMotion(*frame.mouseDelta);
    if (frame.mousePosition) state.mousePosition(*frame.mousePosition);
    if (frame.scroll) state.scroll(*frame.scroll);
    if (frame.leftStick) state.setStick(InputState::Stick::Left, *frame.leftStick);
    if (frame.rightStick) state.setStick(InputState::Stick::Right, *frame.rightStick);
    if (frame.screenSize) state.setScreenSize(*frame.screenSize);
    if (frame.pointers) state.restorePointers(*frame.pointers);
}

void ReplayInput::poll(InputState& state) {
    // Also called past the end, each time with the frame count, since next_ stops moving there.
    if (onFrameStart_) onFrameStart_(next_);
    if (finished()) return;
    // next_ moves before onViewSize_ runs, so frame() read from that callback is already one
    // ahead.
    const InputFrame& frame = frames_[static_cast<size_t>(next_++)];
    if (frame.viewSize && onViewSize_) onViewSize_(*frame.viewSize);
    apply(frame, state);
}

} // namespace deeper
