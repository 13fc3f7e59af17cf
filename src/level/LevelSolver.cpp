#include "level/LevelSolver.h"

#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/controllerScr.h"
#include "level/mapGenerator.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace deeper {
namespace {

using cell = mapGenerator::cell;

int fusesIn(const cell& c) {
    if (!c.connectedRoom) return 0;
    int count = 0;
    struct Walk {
        static void run(const Transform& t, int& n) {
            for (const Transform* child : t.children()) {
                if (child->object().name == "fuze(Clone)") ++n;
                run(*child, n);
            }
        }
    };
    Walk::run(c.connectedRoom->transform(), count);
    return count;
}

// Controllers of a side still waiting for a fuse.
int missingOn(const GateRoomScr& gate, int side) {
    int missing = 0;
    for (const auto& c : gate.controllersOf(side)) missing += c && !c->activated;
    return missing;
}

struct Search {
    const mapGenerator& gen;
    std::set<const cell*> reached;
    std::set<const cell*> opened;                      // gate cells the player can pass
    std::map<std::pair<const cell*, int>, bool> sides; // gate sides within reach: fitted yet?
    std::vector<const cell*> frontier;
    LevelSolver::Result result;

    bool isGate(const cell* c) const { return c->freeNum == -2; }

    static int localSide(const cell& gate, const cell& from) {
        const int world = gate.checkDirection(from);
        return ((world - gate.rotation) % 4 + 4) % 4;
    }

    void reach(const cell* c) {
        if (!reached.insert(c).second) return;
        result.fusesFound += fusesIn(*c);
        frontier.push_back(c);
    }

    // A side complete at generation (or by earlier fuses) opens its gates.
    bool sideOpensRoom(const cell* g, int side) const {
        const GateRoomScr* gate = g->connectedRoom->getComponent<GateRoomScr>();
        // Only a controller's activation moves gates, so a side without any opens nothing.
        if (!gate || gate->controllersOf(side).empty() || missingOn(*gate, side) > 0) return false;
        return !gate->gatesOf(side).empty();
    }

    void approach(const cell* g, int side) {
        const auto key = std::make_pair(g, side);
        if (sides.count(key)) return;
        sides[key] = false;
        if (sideOpensRoom(g, side)) open(g);
    }

    void open(const cell* g) {
        if (!opened.insert(g).second) return;
        ++result.gatesOpened;
        // The start cell may be this gate room: reached already, but only now passable.
        if (reached.count(g)) {
            frontier.push_back(g);
        } else {
            reach(g);
        }
    }

    void walk() {
        while (!frontier.empty()) {
            const cell* c = frontier.back();
            frontier.pop_back();
            if (isGate(c) && !opened.count(c)) continue; // a shut gate room lets nobody through
            for (const cell* n : c->connections) {
                if (!isGate(n)) {
                    reach(n);
                } else if (!opened.count(n)) {
                    approach(n, localSide(*n, *c));
                }
            }
        }
    }

    // A player spawned in a gate room stands in the vestibule of one side, outside
    // its gates: the side its spawn point lies towards. From there the room behind
    // that side's door is open to it.
    void leaveVestibule(const cell& g) {
        const SceneObject* player = gen.player.get();
        if (!player) return;
        const Vec3 offset = player->transform().position() - g.connectedRoom->transform().position();
        const bool alongX = std::fabs(offset.x) > std::fabs(offset.z);
        const int towards = alongX ? (offset.x > 0.0f ? 1 : 3) : (offset.z > 0.0f ? 0 : 2);
        for (size_t i = 0; i < g.connections.size(); ++i) {
            if (g.connectDirections[i] != towards) continue;
            approach(&g, localSide(g, *g.connections[i]));
            reach(g.connections[i]);
        }
    }

    // Fits fuses into the cheapest side within reach; false when none can be filled.
    bool fitCheapestSide() {
        const cell* best = nullptr;
        int bestSide = 0;
        int bestCost = 0;
        for (auto& [key, fitted] : sides) {
            if (fitted || opened.count(key.first)) continue;
            const GateRoomScr* gate = key.first->connectedRoom->getComponent<GateRoomScr>();
            if (!gate) continue;
            const int cost = missingOn(*gate, key.second);
            if (!best || cost < bestCost) {
                best = key.first;
                bestSide = key.second;
                bestCost = cost;
            }
        }
        const int inHand = result.fusesFound - result.fusesUsed;
        if (!best || bestCost > inHand) return false;
        result.fusesUsed += bestCost;
        sides[{best, bestSide}] = true;
        const GateRoomScr* gate = best->connectedRoom->getComponent<GateRoomScr>();
        if (!gate->gatesOf(bestSide).empty()) open(best);
        return true;
    }
};

} // namespace

LevelSolver::Result LevelSolver::solve(const mapGenerator& gen) {
    Search s{gen, {}, {}, {}, {}, {}};
    if (!gen.startCell || !gen.elevatorCell) {
        s.result.stuck = "the level has no start or no elevator";
        return s.result;
    }
    s.reach(gen.startCell);
    if (s.isGate(gen.startCell)) s.leaveVestibule(*gen.startCell);
    do {
        s.walk();
    } while (!s.reached.count(gen.elevatorCell) && s.fitCheapestSide());
    s.result.roomsReached = static_cast<int>(s.reached.size());
    s.result.solvable = s.reached.count(gen.elevatorCell) != 0;
    if (!s.result.solvable) {
        s.result.stuck = "reached " + std::to_string(s.result.roomsReached) + " rooms with " +
                         std::to_string(s.result.fusesFound - s.result.fusesUsed) +
                         " fuses in hand and no gate side that they can fill";
    }
    return s.result;
}

} // namespace deeper
