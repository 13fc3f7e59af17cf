/*
 * Takes the player through one level as a series of errands, driven by one call of step per frame.
 * Plan picks a goal and a path, Travel walks it, and Use takes the fuse or works the box and
 * returns to Plan, until the goal is the elevator and Ride takes over. Dodging a monster
 * interrupts every phase except a committed ride, and planning starts again afterwards. A failure
 * is recorded as text in failure_; once that is set, step returns false for good.
 */
#include "controls/AutopilotLevel.h"

#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "player/testPlayer.h"

namespace deeper {

namespace {

constexpr int kBlockedWalks = 3; // blocked walks to one goal before it is given up

bool monstersAbout() { return !Monster::liveMonsters().empty(); }

int countOpenGates(const AutopilotMap& map) {
    int open = 0;
    for (const auto* g : map.generator().gateList) open += map.isOpen(*g);
    return open;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here, so map_
// must be declared before route_ and openGates_, which read it.
AutopilotLevel::AutopilotLevel(const mapGenerator& gen, testPlayer& player)
    : gen_(gen), player_(player), map_(gen), route_(std::make_unique<AutopilotRoute>(map_, monstersAbout())),
      openGates_(countOpenGates(map_)) {}

// Null means an empty hand, and also that there is no use button to ask.
const SceneObject* AutopilotLevel::holding() const {
    const useButton* button = useButton::butScr.get();
    const throwable* item = button ? button->itemInHandScr.get() : nullptr;
    return item ? &item->object() : nullptr;
}

// Compares counts: 2 gates open when the route was built and 3 now gives true.
bool AutopilotLevel::gatesChanged() const { return countOpenGates(map_) != openGates_; }

void AutopilotLevel::plan(const PilotView& me) {
    // The route must match the gates before the planner reads it. The count is renewed along with
    // it, or each later plan would build the route again.
    if (gatesChanged()) {
        route_ = std::make_unique<AutopilotRoute>(map_, monstersAbout());
        openGates_ = countOpenGates(map_);
    }
    goal_ = planner_.next(map_, *route_, me.position, holding());
    using Kind = AutopilotPlanner::Goal::Kind;
    // Both failures here leave phase_ at Plan; step sees the text in failure_ and returns false in
    // the same frame.
    if (goal_.kind == Kind::None) {
        failure_ = "no way on from " + AutopilotMap::describe(map_.cellUnder(me.position)) + ": " + goal_.why;
        return;
    }
    const char* what = goal_.kind == Kind::TakeFuse  ? "taking a fuse"
                       : goal_.kind == Kind::FitFuse ? "fitting a fuse"
                                                     : "riding the elevator";
    doing_ = std::string(what) + " in " + AutopilotMap::describe(map_.cellUnder(goal_.at));
    auto path = route_->path(route_->from(me.position), goal_.at);
    if (!path) {
        failure_ = "lost the way to " + AutopilotMap::describe(map_.cellUnder(goal_.at));
        return;
    }
    if (trace) Log::info("autopilot: " + doing_ + " (" + std::to_string(path->size()) + " waypoints)");
    // The path is moved away here, so the trace line has to read its size first.
    walker_.follow(std::move(*path), 0.3f);
    phase_ = Phase::Travel;
}

void AutopilotLevel::startUse(const PilotView& me) {
    using Kind = AutopilotPlanner::Goal::Kind;
    if (goal_.kind == Kind::Elevator) {
        elevator* lift = map_.exitElevator();
        // Filled before phase_ becomes Ride, since step dereferences ride_ in that phase without
        // testing it.
        ride_.emplace(*lift);
        phase_ = Phase::Ride;
        return;
    }
    SceneObject* target = goal_.object;
    const Vec3 at = target->transform().position();
    const SceneObject* self = &player_.object();
    // The eye's height above the player's position: an eye at 2.6 over a position at 1.0 gives
    // 1.6.
    const float eyeHeight = me.eye.y - me.position.y;
    Vec3 preferred;
    std::function<bool()> done;
    if (goal_.kind == Kind::TakeFuse) {
        // From the side of the room's middle, where the shelves open.
        const auto* c = map_.cellUnder(at);
        // Points from the fuse to its cell: a fuse at (4, 1, 2) and a cell at (6, 0, 2) give (2,
        // -1, 0). A fuse under no cell gets the zero vector, which favours no side.
        preferred = c ? gen_.transform().position() + gen_.cellPosition(*c) - at : Vec3{0.0f};
        Ref<SceneObject> fuse = *target;
        // This test is called in later frames, after the locals here are gone, so it captures the
        // Ref by value. It looks the use button up afresh each time.
        done = [fuse] {
            const useButton* b = useButton::butScr.get();
            return fuse && b && b->itemInHandScr && &b->itemInHandScr->object() == fuse.get();
        };
    } else {
        preferred = target->transform().forward(); // a box faces the doorway it guards
        Ref<fuzeBox> box = target->getComponent<fuzeBox>();
        done = [box] { return box && box->activated; };
    }
    auto spots = AutopilotUse::spotsAround(*target, at, preferred, me.position.y, eyeHeight, self);
    if (trace) Log::info("autopilot: " + std::to_string(spots.size()) + " spots");
    use_.start(*target, at, std::move(spots), done);
    phase_ = Phase::Use;
}

bool AutopilotLevel::step(const PilotView& me, float dt, PilotControls& out) {
    if (!failure_.empty()) return false;
    // Traces about every ten seconds of game time: 20 s * 60 is 1200, a multiple of 600.
    if (trace && static_cast<int>(me.time * 60.0f) % 600 == 0) {
        const Vec3 h = walker_.heading();
        Log::info("autopilot: phase " + std::to_string(static_cast<int>(phase_)) + " at " +
                  std::to_string(me.position.x) + " " + std::to_string(me.position.z) + " heading " +
                  std::to_string(h.x) + " " + std::to_string(h.z) + " yaw " + std::to_string(me.yaw) + " pitch " +
                  std::to_string(me.pitch));
    }
    // A monster close by comes first; the errand starts again once it is dealt with.
    // Inside the elevator car there is nowhere to go.
    if (phase_ != Phase::Ride || !ride_->committed()) {
        if (dodge_.step(me, *route_, dt, out)) {
            dodging_ = true;
            // Adds up over separate dodges, and only a completed use sets it back to 0, so many
            // short retreats without progress also reach the limit.
            keptBack_ += dt;
            if (keptBack_ > kLongestKeptBack) {
                failure_ = "kept back " + std::to_string(static_cast<int>(kLongestKeptBack)) + " s by a " +
                           dodge_.lastName() + " in " + AutopilotMap::describe(map_.cellUnder(dodge_.lastAt())) +
                           " while " + doing_;
                return false;
            }
            return true;
        }
        // The first frame without a threat. The player may have been driven off the path, so the
        // old walk or use is dropped and the switch below plans anew in this same call.
        if (dodging_) {
            dodging_ = false;
            phase_ = Phase::Plan;
        }
    }
    switch (phase_) {
    case Phase::Plan:
        plan(me);
        break;
    case Phase::Travel:
        walker_.step(me, dt, out);
        if (walker_.arrived()) {
            // Only an arrival clears the count, so blocked walks add up across new plans.
            blockedWalks_ = 0;
            startUse(me);
        } else if (walker_.stuck()) {
            if (trace) Log::info("autopilot: blocked in " + AutopilotMap::describe(map_.cellUnder(me.position)));
            // The first and second blocked walk plan again from where the player now stands; the
            // third ends the level.
            if (++blockedWalks_ >= kBlockedWalks) {
                failure_ = "stuck in " + AutopilotMap::describe(map_.cellUnder(me.position)) + " while " + doing_;
            } else {
                phase_ = Phase::Plan;
            }
        }
        break;
    case Phase::Use: {
        const auto status = use_.step(me, useButton::butScr.get(), dt, out);
        // Leaves only the switch: the phase stays Use and the controls just filled in are still
        // sent.
        if (status == AutopilotUse::Status::Busy) break;
        if (status == AutopilotUse::Status::Done) keptBack_ = 0.0f;
        // A failed use does not end the level. The planner is told to give up this object, and the
        // next plan looks for another way on.
        if (status == AutopilotUse::Status::Failed) {
            if (trace) Log::info("autopilot: gave up " + doing_ + ": " + use_.failure());
            planner_.giveUp(goal_.object);
        }
        phase_ = Phase::Plan;
        break;
    }
    case Phase::Ride:
        // No phase follows Ride. A ride that works ends when the loading scene appears and
        // Autopilot::poll discards this object.
        if (!ride_->step(me, useButton::butScr.get(), dt, out))
            failure_ = ride_->failure() + " in " + AutopilotMap::describe(map_.cellUnder(me.position));
        break;
    }
    return failure_.empty();
}

} // namespace deeper
