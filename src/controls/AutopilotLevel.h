#pragma once

#include "controls/AutopilotMap.h"
#include "controls/AutopilotPlanner.h"
#include "controls/AutopilotRoute.h"
#include "controls/AutopilotUse.h"
#include "controls/AutopilotWalker.h"
#include "controls/ElevatorRide.h"
#include "controls/MonsterDodge.h"
#include "controls/PilotControls.h"
#include "controls/PilotView.h"

#include <memory>
#include <optional>
#include <string>

namespace deeper {

class mapGenerator;
class testPlayer;

// One level played by the autopilot, from the spawn to the ride down: asks the
// planner for the next goal, walks the route to it, uses what is there, and
// plans again. It gives up with a reason when no goal is left or a walk stays
// blocked.
class AutopilotLevel {
public:
    AutopilotLevel(const mapGenerator& gen, testPlayer& player);

    // False once the level cannot be finished; failure() then says why.
    bool step(const PilotView& me, float dt, PilotControls& out);
    const std::string& failure() const { return failure_; }
    // What the autopilot is doing, for messages: "taking a fuse in room (3, 4)".
    const std::string& doing() const { return doing_; }
    // Times a monster was stared down or fled from.
    int dodges() const { return dodge_.dodges(); }

    // Seconds of dodging without an errand done before the level is given up.
    static constexpr float kLongestKeptBack = 300.0f;
    // Log a line for every goal and every use that failed (for tuning).
    static inline bool trace = false;

private:
    enum class Phase { Plan, Travel, Use, Ride };

    void plan(const PilotView& me);
    void startUse(const PilotView& me);
    bool gatesChanged() const;
    const SceneObject* holding() const;

    const mapGenerator& gen_;
    testPlayer& player_;
    AutopilotMap map_;
    std::unique_ptr<AutopilotRoute> route_;
    int openGates_ = 0;
    AutopilotPlanner planner_;
    AutopilotPlanner::Goal goal_;
    Phase phase_ = Phase::Plan;
    AutopilotWalker walker_;
    AutopilotUse use_;
    std::optional<ElevatorRide> ride_;
    int blockedWalks_ = 0;
    MonsterDodge dodge_;
    bool dodging_ = false;
    float keptBack_ = 0.0f; // seconds of dodging since the errands last got on
    std::string failure_;
    std::string doing_;
};

} // namespace deeper
