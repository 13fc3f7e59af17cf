#pragma once

#include "platform/input/InputBackend.h"
#include "platform/input/InputFrame.h"

#include <functional>
#include <memory>

namespace deeper {

// Wraps whatever backend drives the run (SDL, a script, a player program) and
// hands each frame's input to a sink as it happens, so a run of any of them can
// be recorded and replayed. The frame's length is read from Time, which the
// frame loop has already set when input is polled.
class RecordingInput final : public InputBackend {
public:
    using Sink = std::function<void(const InputFrame&)>;
    using ViewSize = std::function<IVec2()>;

    RecordingInput(std::shared_ptr<InputBackend> inner, Sink sink, ViewSize viewSize = {});

    void poll(InputState& state) override;
    void setMouseHeld(bool held) override;

    InputBackend& inner() const { return *inner_; }
    int64_t framesRecorded() const { return frames_; }

    // What the backend changed in one poll: `before` is the state after the
    // frame was started, `after` the state once the backend has written it.
    static InputFrame difference(const InputState& before, const InputState& after);

private:
    std::shared_ptr<InputBackend> inner_;
    Sink sink_;
    ViewSize viewSize_;
    std::optional<IVec2> lastView_;
    int64_t frames_ = 0;
};

} // namespace deeper
