#pragma once

namespace deeper {

// The easing of the gates and the elevator: with r the share of the travel time
// still to go, the remaining time shrinks each frame by the frame time times
// rate(r), so a part starts and finishes slowly and is fastest half-way.
struct EasedMotion {
    // 2r(1 - r) + 0.01, kept positive so a motion always ends.
    static float rate(float r);
    // Share of the way covered when r of the time is still to go, clamped to 0..1.
    static float progress(float r);
};

} // namespace deeper
