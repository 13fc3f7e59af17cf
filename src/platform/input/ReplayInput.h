#pragma once

#include "platform/input/InputBackend.h"
#include "platform/input/InputFrame.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace deeper {

// Plays recorded frames back (the first poll is frame 0). After the last one it
// writes nothing, as a person who let go of everything.
class ReplayInput final : public InputBackend {
public:
    using ViewSize = std::function<void(IVec2)>;
    // Called as each frame begins with the number of frames played before it.
    using FrameStart = std::function<void(int64_t)>;

    explicit ReplayInput(std::vector<InputFrame> frames, ViewSize onViewSize = {}, FrameStart onFrameStart = {});

    void poll(InputState& state) override;

    // The length of the frame the next poll plays (1/60 s past the end).
    float nextDeltaTime() const;
    int64_t frameCount() const { return static_cast<int64_t>(frames_.size()); }
    int64_t frame() const { return next_; }
    bool finished() const { return next_ >= frameCount(); }

    static void apply(const InputFrame& frame, InputState& state);

private:
    std::vector<InputFrame> frames_;
    ViewSize onViewSize_;
    FrameStart onFrameStart_;
    int64_t next_ = 0;
};

} // namespace deeper
