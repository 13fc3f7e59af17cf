#include "platform/core/Time.h"

namespace deeper {

void Time::beginFrame(float delta) {
    ++frame_;
    delta_ = delta;
    time_ += delta;
    // An exponential average over about ten frames, seeded by the first frame.
    smoothDelta_ = frame_ == 1 ? delta : smoothDelta_ + (delta - smoothDelta_) * 0.1f;
}

void Time::reset() {
    delta_ = 0.0f;
    smoothDelta_ = 0.0f;
    time_ = 0.0;
    frame_ = 0;
    steps_ = 0;
}

} // namespace deeper
