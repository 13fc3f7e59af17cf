/*
 * Takes the player from the landing into the car through a chain of phases, advanced by step. The
 * two button presses are handed to use_ and the walk into the car to walker_, while the elevator's
 * own fields tell when the doors stand open or the car has gone down. A reason written to failure_
 * is final: nothing here clears it, and step returns false from then on.
 */
#include "controls/ElevatorRide.h"

#include "controls/AutopilotLevel.h"
#include "level/elevator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "player/testPlayer.h"

namespace deeper {

namespace {

// The elevator's doors are open and still.
bool openHere(const elevator& e) { return e.state == 3 && !e.courutineWork && !e.changeState; }

} // namespace

ElevatorRide::ElevatorRide(elevator& lift) : lift_(lift) {}

// First point of the walk in, so the car is entered from straight ahead and not at a slant from
// wherever the button was pressed.
Vec3 ElevatorRide::front() const {
    const Transform& unit = lift_->transform();
    return unit.position() + unit.forward() * 1.0f;
}

// Only the phase and its clock change; attempts_ and failure_ outlive a restart().
void ElevatorRide::to(Phase phase) {
    if (AutopilotLevel::trace) Log::info("autopilot: elevator phase " + std::to_string(static_cast<int>(phase)));
    phase_ = phase;
    since_ = 0.0f;
}

void ElevatorRide::startCall(const PilotView& me) {
    SceneObject* call = lift_->object().findChild("CallButton");
    if (!call) {
        failure_ = "the elevator has no call button";
        return;
    }
    const Vec3 at = call->transform().position();
    auto spots = AutopilotUse::spotsAround(*call, at, lift_->transform().forward(), me.position.y,
                                           me.eye.y - me.position.y, me.player ? &me.player->object() : nullptr);
    Ref<elevator> lift = lift_;
    // The check holds its own Ref and tests it each time, as the elevator may go while the use is
    // under way. Doors already open count as done too.
    use_.start(*call, at, std::move(spots), [lift] { return lift && (lift->needState == 3 || openHere(*lift)); });
    to(Phase::Call);
}

void ElevatorRide::startPress(const PilotView& me) {
    SceneObject* press = lift_->object().findChild("Car/CarButton");
    if (!press) {
        failure_ = "the elevator car has no button";
        return;
    }
    Ref<elevator> lift = lift_;
    // The only spot is where the player already stands, so if the button cannot be used from there
    // the whole ride fails.
    use_.start(*press, press->transform().position(), {me.position},
               [lift] { return lift && lift->needState == 0 && lift->changeState; });
    to(Phase::Press);
}

bool ElevatorRide::step(const PilotView& me, const useButton* button, float dt, PilotControls& out) {
    elevator* lift = lift_.get();
    if (!lift) failure_ = "the elevator is gone";
    if (!failure_.empty()) return false;
    since_ += dt;
    switch (phase_) {
    case Phase::Approach:
        // With the car already here the call is skipped.
        if (openHere(*lift)) {
            walker_.follow({front(), lift->elevatorObj->transform().position()}, 0.25f);
            to(Phase::Enter);
        } else {
            startCall(me);
        }
        break;
    case Phase::Call: {
        const auto status = use_.step(me, button, dt, out);
        if (status == AutopilotUse::Status::Done) to(Phase::WaitForCar);
        if (status == AutopilotUse::Status::Failed)
            failure_ = "could not press the elevator's call button: " + use_.failure();
        break;
    }
    case Phase::WaitForCar:
        if (openHere(*lift)) {
            walker_.follow({front(), lift->elevatorObj->transform().position()}, 0.25f);
            to(Phase::Enter);
        } else if (since_ > kWaitForCar) {
            failure_ = "the elevator never opened its doors";
        }
        break;
    case Phase::Enter:
        walker_.step(me, dt, out);
        // If the car has no button, startPress sets failure_ and the phase stays Enter; the return
        // below then reports it.
        if (walker_.arrived()) startPress(me);
        if (walker_.stuck()) failure_ = "could not step into the elevator car";
        break;
    case Phase::Press: {
        const auto status = use_.step(me, button, dt, out);
        if (status == AutopilotUse::Status::Done) to(Phase::Ride);
        if (status == AutopilotUse::Status::Failed) failure_ = "could not press the car's button: " + use_.failure();
        break;
    }
    case Phase::Ride:
        // The car leaves once its doors are shut; the level ends if the player is in it.
        if (lift->state == 0 && !lift->courutineWork) {
            // Still being here with the car down means it left without the player. The first three
            // times the call starts over; the fourth ends the ride.
            if (++attempts_ >= kAttempts) failure_ = "the elevator went down without the player";
            to(Phase::Approach);
        }
        break;
    }
    return failure_.empty();
}

} // namespace deeper
