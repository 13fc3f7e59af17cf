#pragma once

#include <cstdint>

namespace deeper {

// The host clock as the game reads it. The frame loop advances it; headless runs
// use a fixed frame time so that a seed and an input script replay exactly.
class Time {
public:
    static float deltaTime() { return delta_; }
    static float smoothDeltaTime() { return smoothDelta_; }
    static float time() { return static_cast<float>(time_); }
    static double timeExact() { return time_; }
    static float fixedDeltaTime() { return 0.02f; }
    static int64_t frameCount() { return frame_; }
    static int64_t physicsStepCount() { return steps_; }

    // For the frame loop (and tests that drive the clock by hand).
    static void beginFrame(float delta);
    static void countPhysicsStep() { ++steps_; }
    static void reset();

private:
    static inline float delta_ = 0.0f;
    static inline float smoothDelta_ = 0.0f;
    static inline double time_ = 0.0;
    static inline int64_t frame_ = 0;
    static inline int64_t steps_ = 0;
};

} // namespace deeper
