/*
 * Builds the level's walking graph once, in the constructor, then answers searches over it. The
 * links inside gate rooms follow which gates were open at that moment, so a route has to be built
 * anew after a gate opens. from runs a shortest path search from the player's position, and
 * length, reaches, path and escape read its result. That result is indexed by node number, so it
 * is only meaningful with the route that made it.
 */
#include "controls/AutopilotRoute.h"

#include "lighting/LightScr.h"
#include "navigation/WayPoints.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace deeper {

namespace {

// Height is ignored, so lamps, waypoints and objects are compared on the floor plan.
float flatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

// The map is held by reference and must outlive the route. Doors are linked in a second pass
// because both rooms of a pair need their nodes first.
AutopilotRoute::AutopilotRoute(const AutopilotMap& map, bool preferDark) : map_(map), preferDark_(preferDark) {
    const auto& rooms = map.generator().roomsField;
    firstNode_.assign(rooms.size(), -1);
    doorNodes_.resize(rooms.size());
    for (const AutopilotMap::cell* c : rooms) addRoom(*c);
    for (const AutopilotMap::cell* c : rooms) linkDoors(*c);
}

// Links run both ways and are entered once, although a pair may be offered from each of its ends.
void AutopilotRoute::link(int a, int b) {
    auto& la = nodes_[static_cast<size_t>(a)].links;
    if (std::find(la.begin(), la.end(), b) == la.end()) la.push_back(b);
    auto& lb = nodes_[static_cast<size_t>(b)].links;
    if (std::find(lb.begin(), lb.end(), a) == lb.end()) lb.push_back(a);
}

void AutopilotRoute::addRoom(const AutopilotMap::cell& c) {
    const WayPoints* graph = c.navigationPoints.get();
    // A missing graph gives -1, which becomes the largest size_t and fails the range check below,
    // as a negative mapID does.
    const auto id = static_cast<size_t>(graph ? graph->mapID : -1);
    if (!graph || id >= firstNode_.size() || graph->points.empty()) return;
    const int first = static_cast<int>(nodes_.size());
    firstNode_[id] = first;
    // The room's working lamps, for the walks that keep to the dark.
    std::vector<Vec3> lamps;
    if (preferDark_ && c.connectedRoom) {
        for (const LightScr* lamp : c.connectedRoom->getComponentsInChildren<LightScr>(true)) {
            const Light* light = lamp->lighter.get();
            if (light && !LightScr::isSwitchedOff(*light)) lamps.push_back(lamp->transform().position());
        }
    }
    for (const auto& p : graph->points) {
        float lit = 0.0f;
        // The strongest lamp counts, not the sum. A lamp 1.5 m away gives 0.5, and beyond 3 m the
        // value would be negative, so 0 stays.
        for (Vec3 lamp : lamps) lit = std::max(lit, 1.0f - flatDistance(lamp, p->pos) / kLampReach);
        // Nodes are added in the order of the graph's points, and the links below use first + id,
        // so a point's id must equal its index in points.
        nodes_.push_back(Node{p->pos, &c, -1, lit, {}});
    }
    // A shut gate room lets nobody past its gates: only its door points stand free.
    const bool passable = !AutopilotMap::isGate(c) || map_.isOpen(c);
    if (passable) {
        for (const auto& p : graph->points) {
            for (const WayPoints::point* q : p->connections) link(first + p->id, first + q->id);
        }
    }
    auto& doors = doorNodes_[id];
    for (size_t k = 0; k < graph->connectingPoints.size(); ++k) {
        const auto& p = graph->connectingPoints[k];
        // A missing door point still takes an entry, which keeps the index the same as in
        // connectingPoints.
        doors.push_back(p ? first + p->id : -1);
        const auto& ids = *graph->connectedCellIds;
        // The id is an index into connectDirections. Without a valid one the side stays -1 and
        // linkDoors leaves the door unlinked.
        if (p && k < ids.size() && ids[k] >= 0 && static_cast<size_t>(ids[k]) < c.connectDirections.size()) {
            nodes_[static_cast<size_t>(first + p->id)].side = c.connectDirections[static_cast<size_t>(ids[k])];
        }
    }
}

void AutopilotRoute::linkDoors(const AutopilotMap::cell& c) {
    const WayPoints* graph = c.navigationPoints.get();
    if (!graph || static_cast<size_t>(graph->mapID) >= firstNode_.size()) return;
    for (int node : doorNodes_[static_cast<size_t>(graph->mapID)]) {
        if (node < 0) continue;
        const int side = nodes_[static_cast<size_t>(node)].side;
        if (side < 0) continue;
        // The neighbour's door point that leads back here.
        for (size_t j = 0; j < c.connections.size(); ++j) {
            // connections and connectDirections are parallel: entry j of one belongs to entry j of
            // the other.
            if (c.connectDirections[j] != side) continue;
            const AutopilotMap::cell* n = c.connections[j];
            const WayPoints* other = n->navigationPoints.get();
            if (!other || static_cast<size_t>(other->mapID) >= firstNode_.size()) continue;
            for (int back : doorNodes_[static_cast<size_t>(other->mapID)]) {
                // Facing doors differ by two directions: a door towards side 1 pairs with the
                // neighbour's door towards side 3.
                if (back >= 0 && nodes_[static_cast<size_t>(back)].side == (side + 2) % 4) link(node, back);
            }
        }
    }
}

// Returns -1 for a position outside the rooms, a room without nodes or a vestibule without a door
// point, which callers treat as unreached. On equal distance the earlier point wins.
int AutopilotRoute::nearest(const AutopilotMap::Place& place, Vec3 position) const {
    if (!place.room || !place.room->navigationPoints) return -1;
    const auto id = static_cast<size_t>(place.room->navigationPoints->mapID);
    if (id >= firstNode_.size() || firstNode_[id] < 0) return -1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const size_t count = place.room->navigationPoints->points.size();
    for (size_t i = 0; i < count; ++i) {
        const int n = firstNode_[id] + static_cast<int>(i);
        const Node& node = nodes_[static_cast<size_t>(n)];
        // A vestibule holds its side's door point only.
        if (place.side >= 0 && node.side != place.side) continue;
        const float d = flatDistance(node.pos, position);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

// The light at both ends is averaged. Two metres between points lit 1 and 0.5 cost 2 * (1 + 1.5 *
// 0.75) = 4.25. Without preferDark lit is 0 and the cost is plain metres. It is never negative,
// which the search in from relies on.
float AutopilotRoute::stepCost(const Node& a, const Node& b) const {
    return flatDistance(a.pos, b.pos) * (1.0f + kLitWeight * 0.5f * (a.lit + b.lit));
}

AutopilotRoute::Walks AutopilotRoute::from(Vec3 position) const {
    Walks w;
    w.cost.assign(nodes_.size(), std::numeric_limits<float>::infinity());
    w.prev.assign(nodes_.size(), -1);
    const int start = nearest(map_.placeOf(position), position);
    // Without a start point all costs stay infinite, so nothing counts as reached.
    if (start < 0) return w;
    using Entry = std::pair<float, int>;
    // The smallest cost comes out first and, among equal costs, the lowest node number, which
    // keeps routes repeatable.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    w.cost[static_cast<size_t>(start)] = 0.0f;
    open.push({0.0f, start});
    while (!open.empty()) {
        const auto [c, n] = open.top();
        open.pop();
        // A point is queued again whenever a cheaper way to it is found; its older, dearer entries
        // are dropped here.
        if (c > w.cost[static_cast<size_t>(n)]) continue;
        const Node& node = nodes_[static_cast<size_t>(n)];
        for (int m : node.links) {
            const float next = c + stepCost(node, nodes_[static_cast<size_t>(m)]);
            if (next < w.cost[static_cast<size_t>(m)]) {
                w.cost[static_cast<size_t>(m)] = next;
                w.prev[static_cast<size_t>(m)] = n;
                open.push({next, m});
            }
        }
    }
    return w;
}

// With preferDark this is the weighted cost, so a lit walk measures longer than its metres.
float AutopilotRoute::length(const Walks& walks, Vec3 to) const {
    const int goal = nearest(map_.placeOf(to), to);
    if (goal < 0 || walks.cost.empty()) return std::numeric_limits<float>::infinity();
    return walks.cost[static_cast<size_t>(goal)];
}

bool AutopilotRoute::reaches(const Walks& walks, Vec3 to) const { return std::isfinite(length(walks, to)); }

// The start has no predecessor, which ends the loop. An unreached node would give a path of just
// itself, so callers check its cost first.
std::vector<Vec3> AutopilotRoute::pathTo(const Walks& walks, int node) const {
    std::vector<Vec3> out;
    for (int n = node; n >= 0; n = walks.prev[static_cast<size_t>(n)])
        out.push_back(nodes_[static_cast<size_t>(n)].pos);
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<std::vector<Vec3>> AutopilotRoute::path(const Walks& walks, Vec3 to) const {
    if (!reaches(walks, to)) return std::nullopt;
    return pathTo(walks, nearest(map_.placeOf(to), to));
}

std::optional<std::vector<Vec3>> AutopilotRoute::escape(const Walks& walks, Vec3 from, Vec3 danger,
                                                        float longest) const {
    const float now = flatDistance(from, danger);
    // The way may not pass nearer than this: a few metres, or where it stands now if nearer.
    const float keep = std::min(now, 4.0f) - 0.5f;
    int best = -1;
    float bestDistance = now + 2.0f; // a flight must gain something
    for (size_t n = 0; n < nodes_.size() && n < walks.cost.size(); ++n) {
        // Unreached points cost infinity and drop out here for any finite limit. Costs are
        // weighted, so lit stretches use up the limit faster.
        if (!(walks.cost[n] <= longest)) continue;
        const float d = flatDistance(nodes_[n].pos, danger);
        if (d <= bestDistance || d < keep + 0.5f || flatDistance(nodes_[n].pos, from) < 1.0f) continue;
        // Every point on the way keeps its distance from the danger.
        bool away = true;
        // The check begins at the predecessor, since the end point was tested above, and runs back
        // through the start point.
        for (int m = walks.prev[n]; m >= 0 && away; m = walks.prev[static_cast<size_t>(m)]) {
            away = flatDistance(nodes_[static_cast<size_t>(m)].pos, danger) >= keep;
        }
        if (!away) continue;
        best = static_cast<int>(n);
        // The bar rises only once the way has passed the check, so a far point behind the danger
        // does not shut out a nearer one that can be reached.
        bestDistance = d;
    }
    if (best < 0) return std::nullopt;
    return pathTo(walks, best);
}

} // namespace deeper
