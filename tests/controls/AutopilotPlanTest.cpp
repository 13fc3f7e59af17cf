// The autopilot's reading of real generated levels: opening the shut gate rooms
// on the way to the elevator, each with fuses found on its own side, must bring
// the elevator within a walk, seed after seed. What the planner counts on, and
// what a change to the generator or the rooms' graphs could break.
#include "controls/AutopilotMap.h"
#include "controls/AutopilotRoute.h"
#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "objects/throwable.h"
#include "scenes/PlayedLevel.h"

#include <gtest/gtest.h>

#include <set>

namespace deeper {
namespace {

// Fits the side's boxes and opens the room's gates, as the last fuse would.
void open(const AutopilotMap::GateSide& side) {
    for (fuzeBox* box : side.empty) box->activated = true;
    const GateRoomScr* room = side.gate->connectedRoom->getComponent<GateRoomScr>();
    for (int s = 0; s < 4; ++s) {
        for (const auto& gate : room->gatesOf(s)) gate->opened = true;
    }
}

TEST(AutopilotPlan, GatesOnTheWayOpenWithFusesFromTheirOwnSideUntilTheElevatorIsInReach) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        PlayedLevel level(seed, PlayedLevel::Drawing::None, "autopilot_plan_prefs.txt");
        const AutopilotMap map(*level.gen);
        const elevator* lift = map.exitElevator();
        ASSERT_NE(lift, nullptr) << "seed " << seed;
        const Vec3 start = level.player->transform().position();
        std::set<const throwable*> spent;
        int opened = 0;
        for (;;) {
            const AutopilotRoute route(map, false);
            const auto walks = route.from(start);
            if (route.reaches(walks, lift->transform().position())) break;
            const AutopilotMap::GateSide next = map.nextGateOnTheWay(start);
            ASSERT_NE(next.gate, nullptr) << "seed " << seed << ": the elevator is out of reach, no gate in the way";
            ASSERT_LT(opened, 40) << "seed " << seed << ": the same gate again";
            for (const fuzeBox* box : next.empty) {
                EXPECT_TRUE(route.reaches(walks, box->transform().position()))
                    << "seed " << seed << ": a box of " << AutopilotMap::describe(next.gate) << " out of reach";
            }
            size_t fuses = 0;
            for (const throwable* f : map.looseFuses(nullptr)) {
                if (fuses == next.empty.size() || spent.count(f) || !route.reaches(walks, f->transform().position()))
                    continue;
                spent.insert(f);
                ++fuses;
            }
            ASSERT_EQ(fuses, next.empty.size())
                << "seed " << seed << ": too few fuses within reach for " << AutopilotMap::describe(next.gate);
            open(next);
            ++opened;
        }
    }
}

} // namespace
} // namespace deeper
