/*
 * Builds a room's waypoint graph from marker transforms and strings, joins it to the graphs of
 * neighbouring rooms and finds routes inside it. initializeConnections has to run first, because
 * linking and searching read the points and door tables it fills. linkToNeighbours then matches
 * door directions with the cell's connections, so any turning of those directions has to come
 * before it. Index k means the same door in connectingPoints, connectedCellIds and
 * ConnectedPointsSystems. gotWay keeps its trail in the points themselves, so two searches on one
 * graph must not overlap.
 */
#include "navigation/WayPoints.h"

#include "navigation/WayPointStrings.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <limits>

namespace deeper {
namespace {

// Field visitors only speak plain strings, but an unset door declaration must stay
// distinguishable from the empty one, so an unset value is shown to them as this
// text, which no loader or author writes.
constexpr const char* kUnsetText = "\x1f(not set)";

} // namespace

void WayPoints::point::visitFields(FieldVisitor& v) {
    field(v, "pos", pos);
    field(v, "id", id);
}

void WayPoints::visitFields(FieldVisitor& v) {
    field(v, "mapID", mapID);
    field(v, "pointsPos", pointsPos);
    field(v, "pointsConnections", pointsConnections);
    // The graph is built by each placed room, so a copy starts without one and with
    // its own, empty door table.
    if (!v.copying()) {
        field(v, "points", points);
        field(v, "connectingPoints", connectingPoints);
        field(v, "ConnectedPointsSystems", ConnectedPointsSystems);
        if (!connectedCellIds) connectedCellIds = std::make_shared<std::vector<int32_t>>();
        field(v, "connectedCellIds", *connectedCellIds);
    }
    std::string info = connectingPointsInfo ? *connectingPointsInfo : std::string(kUnsetText);
    field(v, "connectingPointsInfo", info);
    // Storing the text only when it differs from the marker keeps an unset declaration unset after
    // a visit, so the build can still report it.
    if (info != kUnsetText) connectingPointsInfo = info;
}

std::string WayPoints::describe() const {
    return attached() ? "room \"" + object().name + "\" WayPoints" : std::string("WayPoints");
}

void WayPoints::initializeConnections() {
    const std::string room = describe();
    connectingPoints.clear();
    ConnectedPointsSystems.clear();
    connectedCellIds->clear(); // in place: the cell may already share it

    const size_t n = pointsPos.size();
    // All points share one allocation; each entry keeps the whole block alive.
    auto block = std::make_shared<std::vector<point>>(n);
    std::vector<std::shared_ptr<point>> built(n);
    for (size_t i = 0; i < n; ++i) {
        Transform* marker = pointsPos[i].get();
        if (!marker) throw MissingReferenceError(room + ".pointsPos[" + std::to_string(i) + "] is not set");
        point& p = (*block)[i];
        p.id = static_cast<int32_t>(i);
        p.pos = marker->position();
        built[i] = std::shared_ptr<point>(block, &p);
    }
    points = std::move(built);

    if (pointsConnections.size() < n) {
        throw IndexError(room + ".pointsConnections has " + std::to_string(pointsConnections.size()) + " entries for " +
                         std::to_string(n) + " markers");
    }
    // Every string is read before any point gets links, so bad data leaves none.
    std::vector<int32_t> ids;
    // The ids of point i lie in ids from firstId[i] up to, but not including, firstId[i + 1]. The
    // strings "1", "0 2" and "1" give ids 1, 0, 2, 1 and firstId 0, 1, 3, 4.
    std::vector<size_t> firstId(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        WayPointStrings::parseConnections(pointsConnections[i], n, {room, "pointsConnections", static_cast<int64_t>(i)},
                                          ids);
        firstId[i + 1] = ids.size();
    }
    for (size_t i = 0; i < n; ++i) {
        auto& connections = points[i]->connections;
        connections.reserve(firstId[i + 1] - firstId[i]);
        for (size_t k = firstId[i]; k < firstId[i + 1]; ++k) {
            // Links are plain pointers into the shared block, valid only while that block lives.
            // They run one way: the point reached leads back only if its own string says so.
            connections.push_back(points[static_cast<size_t>(ids[k])].get());
        }
    }

    if (!connectingPointsInfo) {
        throw DataError(room + ".connectingPointsInfo is not set (a room without doors needs the empty string)");
    }
    const auto doors = WayPointStrings::parseDoors(*connectingPointsInfo, n, {room, "connectingPointsInfo", -1});
    for (const auto& door : doors) {
        connectingPoints.push_back(points[static_cast<size_t>(door.point)]);
        connectedCellIds->push_back(door.direction);
    }
}

void WayPoints::turnDirections(std::vector<int32_t>& directionIds, int32_t rotation) {
    for (int32_t& direction : directionIds) {
        direction += rotation;
        // One subtraction is enough for directions and rotations of 0 to 3, whose sum is at most
        // 6: direction 3 turned by 2 gives 5, then 1. Negative values are not wrapped.
        if (direction > 3) direction -= 4;
    }
}

void WayPoints::linkToNeighbours(int32_t mapId, const std::vector<int32_t>& connectDirections,
                                 const std::vector<WayPoints*>& neighbourGraphs) {
    const std::string room = describe();
    if (neighbourGraphs.size() != connectDirections.size()) {
        throw GameError(room + ": " + std::to_string(connectDirections.size()) + " connection directions but " +
                        std::to_string(neighbourGraphs.size()) + " neighbour graphs");
    }
    mapID = mapId;
    const size_t connectionCount = connectDirections.size();
    // Doors start with no room behind them. One whose direction matches no connection keeps its
    // empty reference, so readers must test it before use.
    ConnectedPointsSystems.assign(connectionCount, Ref<WayPoints>());
    std::vector<int32_t>& directionIds = *connectedCellIds;
    for (size_t k = 0; k < connectionCount; ++k) {
        if (k >= directionIds.size()) {
            throw IndexError(room + ": the cell has " + std::to_string(connectionCount) +
                             " connections but the room declares " + std::to_string(directionIds.size()) +
                             " door points");
        }
        for (size_t j = 0; j < connectionCount; ++j) {
            if (connectDirections[j] != directionIds[k]) continue;
            if (!neighbourGraphs[j]) {
                throw MissingReferenceError(room + ": the room behind connection " + std::to_string(j) +
                                            " has no waypoint graph");
            }
            // From here the entry is a connection index and no longer a direction, so linking
            // again needs a fresh build. With connections facing 1 and 2, doors facing 2 and 1 end
            // up with entries 1 and 0.
            directionIds[k] = static_cast<int32_t>(j);
            ConnectedPointsSystems[k] = Ref<WayPoints>(neighbourGraphs[j]);
            break;
        }
    }
}

int32_t WayPoints::getClosestPoint(Vec3 pos) const {
    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        const float distance = glm::length(points[i]->pos - pos);
        // Only a strictly nearer point replaces the best, so the lowest index wins a tie. Distance
        // is a straight line that ignores walls, and a graph without points gives -1.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// Breadth-first search: the route has the fewest links, not necessarily the shortest length, and
// includes both ends. A To that cannot be reached, or is not in the graph, gives nullopt once
// everything reachable has been expanded.
std::optional<std::vector<Vec3>> WayPoints::gotWay(int32_t from, int32_t To) {
    if (from < 0 || static_cast<size_t>(from) >= points.size()) {
        throw IndexError(describe() + ": route from point " + std::to_string(from) + ", but the graph has " +
                         std::to_string(points.size()) + " points");
    }
    point* current = points[static_cast<size_t>(from)].get();
    if (from == To) return std::vector<Vec3>{current->pos};

    // A point counts as visited from the moment it is queued; the one being
    // expanded is closed already, so a point that lists itself cannot become its
    // own prev and send the walk back into a loop.
    enum : uint8_t { kUnseen, kSeen };
    std::vector<uint8_t> state(points.size(), kUnseen);
    std::vector<point*> open;
    size_t head = 0;
    // An earlier search may have left a prev here; clearing it is what ends the walk back at the
    // start.
    current->prev = nullptr;
    state[static_cast<size_t>(current->id)] = kSeen;
    while (true) {
        for (point* m : current->connections) {
            if (m->id == To) {
                m->prev = current;
                std::vector<Vec3> route;
                for (point* p = m; p; p = p->prev) route.push_back(p->pos);
                return std::vector<Vec3>(route.rbegin(), route.rend());
            }
            uint8_t& seen = state.at(static_cast<size_t>(m->id));
            if (seen == kUnseen) {
                seen = kSeen;
                m->prev = current;
                open.push_back(m);
            }
        }
        // Queued points are not erased; head marks the next one to expand, so meeting the end
        // means none is left.
        if (head == open.size()) return std::nullopt;
        current = open[head++];
    }
}

} // namespace deeper
