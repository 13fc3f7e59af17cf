#include "navigation/WayPoints.h"

#include "navigation/WayPointStrings.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace deeper {
namespace {

// Field visitors only speak plain strings, but an unset door declaration must stay
// distinguishable from the empty one, so an unset value is shown to them as this
// text, which no loader or author writes.
constexpr const char* kUnsetText = "\x1f(not set)";

// The connection strings and door declarations of a graph, read. Every copy of a
// room template carries the same texts, so each distinct set is read once and its
// copies take the result; only texts that read without error are kept.
struct ReadGraph {
    size_t pointCount = 0;
    std::vector<std::string> connections; // the first pointCount strings
    std::string doors;
    std::vector<int32_t> ids;    // every point's targets, one after another
    std::vector<size_t> firstId; // point i's targets are ids[firstId[i]] .. ids[firstId[i + 1]]
    std::vector<WayPointStrings::DoorDeclaration> doorPoints;
};

uint64_t textKey(size_t pointCount, const std::vector<std::string>& connections, const std::string& doors) {
    // The library's string hash reads words, not bytes; the texts' order and
    // boundaries go into the key through the multiplication between them.
    const std::hash<std::string_view> hash;
    uint64_t h = pointCount;
    for (size_t i = 0; i < pointCount; ++i) h = h * 1099511628211ull + hash(connections[i]);
    return h * 1099511628211ull + hash(doors);
}

// A game has a few hundred room templates; a program that makes graphs without
// end (a fuzzer, an editor) starts the list afresh now and then.
constexpr size_t kMostReadGraphs = 4096;

struct ReadGraphs {
    std::unordered_map<uint64_t, std::vector<ReadGraph>> byKey;
    size_t count = 0;
};

ReadGraphs& readGraphs() {
    static ReadGraphs graphs;
    return graphs;
}

void keepRead(uint64_t key, ReadGraph read) {
    ReadGraphs& graphs = readGraphs();
    if (graphs.count >= kMostReadGraphs) {
        graphs.byKey.clear();
        graphs.count = 0;
    }
    graphs.byKey[key].push_back(std::move(read));
    ++graphs.count;
}

const ReadGraph* findRead(uint64_t key, size_t pointCount, const std::vector<std::string>& connections,
                          const std::string& doors) {
    const auto& byKey = readGraphs().byKey;
    const auto it = byKey.find(key);
    if (it == byKey.end()) return nullptr;
    for (const ReadGraph& read : it->second) {
        if (read.pointCount == pointCount && read.doors == doors &&
            std::equal(read.connections.begin(), read.connections.end(), connections.begin())) {
            return &read;
        }
    }
    return nullptr;
}

// A graph's points and all their links, in one allocation each; every point's
// entry in the graph keeps the whole block alive.
struct PointBlock {
    explicit PointBlock(size_t n) : points(n) {}
    std::vector<WayPoints::point> points;
    std::vector<WayPoints::point*> links; // point i's links are entries firstId[i] .. firstId[i + 1]
};

// Gives point i the links ids[firstId[i]] .. ids[firstId[i + 1]].
void link(PointBlock& block, const std::vector<int32_t>& ids, const std::vector<size_t>& firstId) {
    block.links.resize(ids.size());
    for (size_t k = 0; k < ids.size(); ++k) block.links[k] = &block.points[static_cast<size_t>(ids[k])];
    for (size_t i = 0; i < block.points.size(); ++i) {
        block.points[i].connections =
            std::span<WayPoints::point*>(block.links.data() + firstId[i], firstId[i + 1] - firstId[i]);
    }
}

} // namespace

void WayPoints::point::visitFields(FieldVisitor& v) {
    field(v, "pos", pos);
    field(v, "id", id);
}

void WayPoints::visitFields(FieldVisitor& v) {
    field(v, "mapID", mapID);
    field(v, "pointPositions", pointPositions);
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
    if (info != kUnsetText) connectingPointsInfo = info;
}

std::string WayPoints::describe() const {
    return attached() ? "room \"" + object().name + "\" WayPoints" : std::string("WayPoints");
}

// A place is where a marker standing on the graph's object at that local position
// would be: the same walk up the same parents.
Vec3 WayPoints::pointWorldPosition(size_t i) const {
    if (i < pointPositions.size()) return transform().transformPoint(pointPositions[i]);
    const size_t marker = i - pointPositions.size();
    if (marker >= pointsPos.size()) throw IndexError(describe() + " has no point " + std::to_string(i));
    const Transform* t = pointsPos[marker].get();
    if (!t) throw MissingReferenceError(describe() + ".pointsPos[" + std::to_string(marker) + "] is not set");
    return t->position();
}

bool WayPoints::pointIsSet(size_t i) const {
    if (i < pointPositions.size()) return true;
    const size_t marker = i - pointPositions.size();
    return marker < pointsPos.size() && pointsPos[marker];
}

void WayPoints::initializeConnections() {
    connectingPoints.clear();
    ConnectedPointsSystems.clear();
    connectedCellIds->clear(); // in place: the cell may already share it

    const size_t n = pointCount();
    auto block = std::make_shared<PointBlock>(n);
    std::vector<std::shared_ptr<point>> built(n);
    for (size_t i = 0; i < n; ++i) {
        point& p = block->points[i];
        p.id = static_cast<int32_t>(i);
        p.pos = pointWorldPosition(i);
        built[i] = std::shared_ptr<point>(block, &p);
    }
    points = std::move(built);

    if (pointsConnections.size() < n) {
        throw IndexError(describe() + ".pointsConnections has " + std::to_string(pointsConnections.size()) +
                         " entries for " + std::to_string(n) + " markers");
    }
    uint64_t key = 0;
    if (connectingPointsInfo) {
        key = textKey(n, pointsConnections, *connectingPointsInfo);
        if (const ReadGraph* read = findRead(key, n, pointsConnections, *connectingPointsInfo)) {
            link(*block, read->ids, read->firstId);
            addDoors(read->doorPoints);
            return;
        }
    }

    const std::string room = describe();
    // Every string is read before any point gets links, so bad data leaves none.
    ReadGraph read;
    read.firstId.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        WayPointStrings::parseConnections(pointsConnections[i], n, {room, "pointsConnections", static_cast<int64_t>(i)},
                                          read.ids);
        read.firstId[i + 1] = read.ids.size();
    }
    link(*block, read.ids, read.firstId);

    if (!connectingPointsInfo) {
        throw DataError(room + ".connectingPointsInfo is not set (a room without doors needs the empty string)");
    }
    read.doorPoints = WayPointStrings::parseDoors(*connectingPointsInfo, n, {room, "connectingPointsInfo", -1});
    addDoors(read.doorPoints);
    read.pointCount = n;
    read.connections.assign(pointsConnections.begin(), pointsConnections.begin() + static_cast<std::ptrdiff_t>(n));
    read.doors = *connectingPointsInfo;
    keepRead(key, std::move(read));
}

void WayPoints::addDoors(const std::vector<WayPointStrings::DoorDeclaration>& doors) {
    connectingPoints.reserve(doors.size());
    connectedCellIds->reserve(doors.size());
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
    if (neighbourGraphs.size() != connectDirections.size()) {
        throw GameError(describe() + ": " + std::to_string(connectDirections.size()) + " connection directions but " +
                        std::to_string(neighbourGraphs.size()) + " neighbour graphs");
    }
    mapID = mapId;
    const size_t connectionCount = connectDirections.size();
    ConnectedPointsSystems.assign(connectionCount, Ref<WayPoints>());
    std::vector<int32_t>& directionIds = *connectedCellIds;
    for (size_t k = 0; k < connectionCount; ++k) {
        if (k >= directionIds.size()) {
            throw IndexError(describe() + ": the cell has " + std::to_string(connectionCount) +
                             " connections but the room declares " + std::to_string(directionIds.size()) +
                             " door points");
        }
        for (size_t j = 0; j < connectionCount; ++j) {
            if (connectDirections[j] != directionIds[k]) continue;
            if (!neighbourGraphs[j]) {
                throw MissingReferenceError(describe() + ": the room behind connection " + std::to_string(j) +
                                            " has no waypoint graph");
            }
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
