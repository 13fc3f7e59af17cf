#pragma once

#include "controls/PilotControls.h"
#include "controls/PilotView.h"

#include <vector>

namespace deeper {

// Walks the player along a list of points with the keys and the mouse: turns
// the body towards the next point, holds W while it faces it, and stops on the
// last one with a tap of S (reversing stops the walk at once). A walk that makes
// no headway backs off and sidesteps, to the left and the right in turn; after
// too many tries it gives up and says it is stuck.
class AutopilotWalker {
public:
    // Starts a walk; `last` is how close the last point must be reached.
    void follow(std::vector<Vec3> points, float last = 0.2f);
    void stop() { points_.clear(); }
    bool walking() const { return next_ < points_.size(); }
    bool arrived() const { return !points_.empty() && !walking() && !stuck_; }
    bool stuck() const { return stuck_; }
    Vec3 heading() const { return walking() ? points_[next_] : Vec3{0.0f}; }
    float remaining(Vec3 from) const;

    void step(const PilotView& me, float dt, PilotControls& out);

    // Degrees per second the view turns at most.
    static constexpr float kTurnRate = 360.0f;
    // Headway under which a stretch of walking counts as blocked.
    static constexpr float kHeadway = 0.25f;
    static constexpr float kCheckEvery = 1.5f; // seconds
    static constexpr int kTries = 8;
    // Running: only with this much of the way left, stamina above and fatigue below these.
    static constexpr float kRunFrom = 5.0f;
    static constexpr float kRunStamina = 3.0f;
    static constexpr float kRunFatigue = 1.0f;
    // A walk may take this long over what the way needs at a slow pace, then it counts as stuck.
    static constexpr float kSlowPace = 1.0f; // metres per second
    static constexpr float kSpareTime = 12.0f;

private:
    void checkHeadway(const PilotView& me);
    void sidestep(float dt, PilotControls& out);

    std::vector<Vec3> points_;
    size_t next_ = 0;
    float last_ = 0.2f;
    bool stuck_ = false;
    float deadline_ = -1.0f; // game time by which the walk must be over
    // Headway check.
    Vec3 checkFrom_{0.0f};
    float checkAt_ = -1.0f;
    int tries_ = 0;
    // Sidestep in progress.
    float sidestep_ = 0.0f; // seconds left
    bool stepLeft_ = false;
};

} // namespace deeper
