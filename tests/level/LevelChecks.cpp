/*
 * Checks a generated level against what its layout calls for and gathers one line of text per
 * mismatch. It reads the captured log first, then walks roomsField in id order and compares each
 * cell's plan with the room object standing there. Fuses and shown rooms are tallied along the way
 * and judged after the loop, since they concern the whole level. Checking goes on after a problem,
 * so one call can report several.
 */
#include "LevelChecks.h"

#include "level/GateRoomScr.h"
#include "level/OneBlockRoom.h"
#include "level/controllerScr.h"
#include "level/elevator.h"
#include "navigation/WayPoints.h"

#include <cmath>
#include <set>
#include <sstream>

namespace deeper::leveltest {
namespace {

using cell = mapGenerator::cell;

// Counts by object name through the whole subtree, leaving out t itself. A child that matches adds
// 1 and is searched as well.
int fuseCount(const Transform& t) {
    int n = 0;
    for (const Transform* child : t.children()) n += (child->object().name == "fuze(Clone)") + fuseCount(*child);
    return n;
}

std::string at(const cell& c) { return "(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")"; }

} // namespace

std::string levelProblems(const mapGenerator& gen, const LogCapture& log) {
    std::ostringstream out;
    if (log.contains("A room don't have working nav sys")) out << "a room without working waypoints\n";
    if (log.contains("error with GenMechanics() function")) out << "a gate side lost activators\n";
    const size_t expected = gen.mainRegion.size();
    if (gen.roomsField.size() != expected) out << "roomsField holds " << gen.roomsField.size() << "\n";
    int active = 0;
    int fusesLying = 0;
    int fusesExpected = 0;
    for (size_t id = 0; id < gen.roomsField.size(); ++id) {
        const cell& c = *gen.roomsField[id];
        if (!c.connectedRoom || !c.roomScr || !c.navigationPoints) {
            out << at(c) << " holds no room\n";
            // The checks below dereference all three pointers, so a cell lacking one is skipped
            // and adds nothing to the tallies.
            continue;
        }
        const auto shape = mapGenerator::roomShapeFor(c.connectDirections);
        if (c.roomScr->type != shape.type || c.rotation != shape.rotation) out << at(c) << " has the wrong room\n";
        // Cells number biomes from 1 and rooms from 0, so a cell of biome 1 needs a room of biome
        // 0.
        if (c.roomScr->biomID != c.biomID - 1) out << at(c) << " is of another biome\n";
        std::set<int32_t> turned, wanted(c.connectDirections.begin(), c.connectDirections.end());
        // Exits are listed for the unturned room, and the rotation shifts them: exit 3 at rotation
        // 2 becomes 5 % 4 = 1. Sets make the order irrelevant.
        for (int32_t k : OneBlockRoom::exitsOfType(c.roomScr->type)) turned.insert((k + c.rotation) % 4);
        if (!c.connectDirections.empty() && turned != wanted) out << at(c) << " has exits facing walls\n";
        const float yaw = c.connectedRoom->transform().eulerAngles().y;
        // The remainder folds whole turns away, so a yaw of -90 matches rotation 3: -90 - 270 =
        // -360, which leaves 0.
        if (std::fabs(std::remainder(yaw - 90.0f * static_cast<float>(c.rotation), 360.0f)) > 0.01f) {
            out << at(c) << " is turned " << yaw << "\n";
        }
        if (c.navigationPoints->mapID != static_cast<int32_t>(id)) out << at(c) << " has map id off\n";
        for (size_t k = 0; k < c.navigationPoints->ConnectedPointsSystems.size(); ++k) {
            if (!c.navigationPoints->ConnectedPointsSystems[k]) out << at(c) << " door point " << k << " unlinked\n";
        }
        active += c.connectedRoom->activeSelf();
        fusesLying += fuseCount(c.connectedRoom->transform());
        if (c.freeNum == -2) {
            const auto* gate = c.connectedRoom->getComponent<GateRoomScr>();
            if (!gate) {
                out << at(c) << " is a gate cell without a gate room\n";
                continue;
            }
            for (int32_t d : c.connectDirections) {
                // Turns a map direction back into the gate room's own side, undoing the shift used
                // for exits. Adding 4 handles negative remainders: d 0 at rotation 3 gives -3,
                // then side 1.
                const int side = ((d - c.rotation) % 4 + 4) % 4;
                int activated = 0;
                for (const auto& k : gate->controllersOf(side)) activated += k->activated;
                // A box already activated needs no fuse: a side with 3 items and 1 activated
                // controller adds 2 to the fuses due.
                fusesExpected += static_cast<int>(gate->itemsOf(side).size()) - activated;
                if (gate->itemsOf(side).size() < gate->controllersOf(side).size()) {
                    out << at(c) << " side " << side << " cannot be opened\n";
                }
            }
        }
    }
    // Compared as level totals, because the lying fuses are counted in every room and the due ones
    // only at gates.
    if (fusesLying != fusesExpected) out << fusesLying << " fuses lie about, " << fusesExpected << " were due\n";
    if (active != 1 || !gen.startCell->connectedRoom->activeSelf()) out << active << " rooms shown, not the start\n";
    if (!gen.elevatorCell || gen.elevatorCell->dist < gen.greatestDistance / 2) out << "the elevator is near\n";
    // A null elevatorCell has been reported by the check above; here the test only guards the
    // dereference.
    if (gen.elevatorCell && !gen.elevatorCell->connectedRoom->getComponentInChildren<elevator>(true)) {
        out << "the elevator cell has no elevator\n";
    }
    return out.str();
}

} // namespace deeper::leveltest
