/*
 * Reads the level's state from the generator's grid afresh on each call and keeps nothing but the
 * reference to it, so an answer changes as soon as a gate opens or a fuse is moved. placeOf turns
 * a position into a cell and, at a shut gate room, the vestibule side; nextGateOnTheWay starts
 * there, follows roomsBetween to the elevator and looks its side up in gateSides. Two numberings
 * of sides meet here: places and connections use world directions, while a gate room's gates and
 * controllers are asked for by template side, with templateSide converting between them.
 */
#include "controls/AutopilotMap.h"

#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/SceneObject.h"

#include <cmath>
#include <map>

namespace deeper {

namespace {

// The gates stand this far from a gate room's centre (see the room kit).
constexpr float kGateDepth = 3.0f;

const GateRoomScr* gateRoomOf(const AutopilotMap::cell& c) {
    return c.connectedRoom ? c.connectedRoom->getComponent<GateRoomScr>() : nullptr;
}

} // namespace

AutopilotMap::AutopilotMap(const mapGenerator& gen) : gen_(gen) {}

const AutopilotMap::cell* AutopilotMap::cellUnder(Vec3 position) const {
    const IVec2 at = gen_.positionToCell(position);
    const cell* c = gen_.cellAt(at.x, at.y);
    return c && c->connectedRoom ? c : nullptr;
}

// The remainder of a negative number is negative in C++, so 4 is added before the second one.
// World side 0 with rotation 3 gives -3, then 1.
int AutopilotMap::templateSide(const cell& gate, int side) { return ((side - gate.rotation) % 4 + 4) % 4; }

// A cell without a gate room script counts as open, so it never blocks a way.
bool AutopilotMap::isOpen(const cell& gate) const {
    const GateRoomScr* room = gateRoomOf(gate);
    if (!room) return true;
    for (int side = 0; side < 4; ++side) {
        const auto& gates = room->gatesOf(side);
        // A side without gates must be skipped, or its empty list would pass as all opened and the
        // whole room as open.
        if (gates.empty()) continue;
        bool all = true;
        // A null gate keeps its side shut.
        for (const auto& g : gates) all = all && g && g->opened;
        if (all) return true;
    }
    return false;
}

AutopilotMap::Place AutopilotMap::placeOf(Vec3 position) const {
    const cell* c = cellUnder(position);
    if (!c || !isGate(*c) || isOpen(*c)) return {c, -1};
    // Cell positions are relative to the generator, so its own position is added before measuring
    // from the room's centre.
    const Vec3 offset = position - (gen_.transform().position() + gen_.cellPosition(*c));
    // Beyond the gates, in the vestibule of the side the position lies towards.
    const bool alongX = std::fabs(offset.x) > std::fabs(offset.z);
    const float depth = alongX ? std::fabs(offset.x) : std::fabs(offset.z);
    if (depth < kGateDepth) return {c, -1};
    // World directions run 0 for +z, 1 for +x, 2 for -z and 3 for -x. An offset of x 3.4 and z -1
    // lies along x at depth 3.4, past the gates, and gives side 1.
    const int side = alongX ? (offset.x > 0.0f ? 1 : 3) : (offset.z > 0.0f ? 0 : 2);
    return {c, side};
}

std::vector<const AutopilotMap::cell*> AutopilotMap::roomsBetween(const cell& from, const cell& to) const {
    // Breadth first over the connections, in the order they were made.
    std::map<const cell*, const cell*> cameFrom{{&from, nullptr}};
    std::vector<const cell*> open{&from};
    // With from and to the same cell the search does not run and the way is that one room.
    for (size_t head = 0; head < open.size() && !cameFrom.count(&to); ++head) {
        for (const cell* n : open[head]->connections) {
            // The insertion fails for a room already seen, so each room is queued once and keeps
            // the room that first led to it.
            if (cameFrom.emplace(n, open[head]).second) open.push_back(n);
        }
    }
    if (!cameFrom.count(&to)) return {};
    std::vector<const cell*> way;
    // The start maps to null, which ends the walk back.
    for (const cell* c = &to; c; c = cameFrom[c]) way.push_back(c);
    return {way.rbegin(), way.rend()};
}

AutopilotMap::GateSide AutopilotMap::nextGateOnTheWay(Vec3 from) const {
    const Place here = placeOf(from);
    if (!here.room || !gen_.elevatorCell) return {};
    const auto way = roomsBetween(*here.room, *gen_.elevatorCell);
    for (size_t i = 0; i < way.size(); ++i) {
        const cell* c = way[i];
        if (!isGate(*c) || isOpen(*c)) continue;
        // The side the way comes in by: from the room before, or the vestibule the player stands in.
        int side = -1;
        if (i > 0) {
            side = c->checkDirection(*way[i - 1]);
        } else if (here.side >= 0) {
            // Leaving by the vestibule's own door needs no gate.
            if (way.size() > 1 && c->checkDirection(*way[1]) == here.side) continue;
            side = here.side;
        }
        // Standing inside the gates of a shut room gives no side to open, so no gate is reported.
        if (side < 0) return {};
        for (const GateSide& s : gateSides()) {
            if (s.gate == c && s.side == side) return s;
        }
        // The side is not listed when it has no empty box. The gate is still returned, with an
        // empty list, so callers must check both.
        return GateSide{c, side, {}};
    }
    return {};
}

std::vector<throwable*> AutopilotMap::looseFuses(const SceneObject* holder) const {
    std::vector<throwable*> out;
    for (const cell* c : gen_.roomsField) {
        if (!c->connectedRoom) continue;
        for (throwable* t : c->connectedRoom->getComponentsInChildren<throwable>(true)) {
            const SceneObject& o = t->object();
            if (o.name != useButton::kFuseName) continue;
            const SceneObject* parent = o.parent();
            if (parent && parent->getComponent<fuzeBox>()) continue; // fitted
            // Only the direct parent is compared, and with a null holder this test skips nothing.
            if (holder && parent == holder) continue;                // in the hand
            out.push_back(t);
        }
    }
    return out;
}

std::vector<AutopilotMap::GateSide> AutopilotMap::gateSides() const {
    std::vector<GateSide> out;
    for (const cell* g : gen_.gateList) {
        const GateRoomScr* room = gateRoomOf(*g);
        if (!room || isOpen(*g)) continue;
        for (int32_t side : g->connectDirections) {
            const int local = templateSide(*g, side);
            if (room->gatesOf(local).empty()) continue;
            GateSide s{g, side, {}};
            for (const auto& controller : room->controllersOf(local)) {
                // Controllers that are not fuse boxes are passed over, so a side worked only by
                // others is not listed.
                auto* box = dynamic_cast<fuzeBox*>(controller.get());
                if (box && !box->activated) s.empty.push_back(box);
            }
            if (!s.empty.empty()) out.push_back(std::move(s));
        }
    }
    return out;
}

elevator* AutopilotMap::exitElevator() const {
    const cell* c = gen_.elevatorCell;
    if (!c || !c->connectedRoom) return nullptr;
    return c->connectedRoom->getComponentInChildren<elevator>(true);
}

std::string AutopilotMap::describe(const cell* c) {
    if (!c) return "outside the rooms";
    return "room (" + std::to_string(c->X) + ", " + std::to_string(c->Y) + ")";
}

} // namespace deeper
