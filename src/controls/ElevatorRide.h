#pragma once

#include "controls/AutopilotUse.h"
#include "controls/AutopilotWalker.h"
#include "controls/PilotControls.h"
#include "controls/PilotView.h"
#include "platform/core/Ref.h"

#include <string>

namespace deeper {

class elevator;
class useButton;

// The end of a level: from in front of the elevator, press the call button,
// wait for the car with its doors open, step in, press the car's button and
// stay inside until the ride down ends the level. A car that leaves without
// the player is called again.
class ElevatorRide {
public:
    explicit ElevatorRide(elevator& lift);

    // False once the ride has failed for good (failure() says why).
    bool step(const PilotView& me, const useButton* button, float dt, PilotControls& out);
    const std::string& failure() const { return failure_; }
    // Stepping into the car or in it: too late to turn away from anything.
    bool committed() const { return phase_ == Phase::Enter || phase_ == Phase::Press || phase_ == Phase::Ride; }
    // Starts again from the approach, after an interruption.
    void restart() { to(Phase::Approach); }

    static constexpr float kWaitForCar = 60.0f; // seconds: the car up from below and both doors take some 31 s
    static constexpr int kAttempts = 4;

private:
    enum class Phase { Approach, Call, WaitForCar, Enter, Press, Ride };

    void to(Phase phase);
    void startCall(const PilotView& me);
    void startPress(const PilotView& me);
    Vec3 front() const;

    Ref<elevator> lift_;
    Phase phase_ = Phase::Approach;
    float since_ = 0.0f;
    int attempts_ = 0;
    AutopilotWalker walker_;
    AutopilotUse use_;
    std::string failure_;
};

} // namespace deeper
