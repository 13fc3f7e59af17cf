#pragma once

#include "navigation/WayPointStrings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace deeper {

// The waypoint graph of one room, on the root of every room template. The room
// data supplies the point markers, one connection string per marker and the door
// declarations (formats in WayPointStrings.h); the grid cell builds the graph when
// it places the room (initializeConnections), turns the door directions into world
// directions, and binds the door points to the neighbouring rooms' graphs
// (linkToNeighbours). Monsters then walk it with gotWay and getClosestPoint.
//
// States: authored (only the data fields), built, linked. Copies carry the authored
// fields only, so every placed room builds its own graph.
class WayPoints : public Behaviour {
public:
    // One waypoint. Points are owned by their graph and only ever replaced all
    // together by initializeConnections, so the plain links between them stay valid
    // as long as anyone holds the points.
    class point {
    public:
        point() = default;
        point(const point&) = delete; // a copy would still link into the original graph
        point& operator=(const point&) = delete;

        Vec3 pos{0.0f};                // world position of the marker when the graph was built
        std::span<point*> connections; // the points this one leads to, in written order (in the graph's block)
        int32_t id = 0;                // index in the graph's points
        point* prev = nullptr;         // scratch of gotWay; meaningless between searches

        // The links are graph structure, not data, and are not listed here.
        void visitFields(FieldVisitor& v);
    };

    WayPoints() = default;
    const char* typeName() const override { return "WayPoints"; }
    void visitFields(FieldVisitor& v) override;

    // Builds the points and their links from the markers' current world positions
    // and the connection strings, then the door points and their template
    // directions in connectedCellIds. Raises DataError or IndexError (naming the room
    // and the field) for malformed data; a failure while reading the connection
    // strings leaves no point with links.
    void initializeConnections();

    // Adds the room's quarter turns to each door direction (the cell does this with
    // its directionIds right after the build), giving world directions.
    static void turnDirections(std::vector<int32_t>& directionIds, int32_t rotation);

    // Binds the door points to the rooms behind them. connectDirections[j] is the
    // world direction of the cell's j-th connection and neighbourGraphs[j] the graph
    // of the room there. Door point k whose (turned) direction matches connection j
    // gets connectedCellIds[k] = j and ConnectedPointsSystems[k] = that graph; an
    // unmatched door point keeps its direction and none. Only the first N door
    // points are considered, N being the number of connections; fewer door points
    // than connections raises IndexError, a matched neighbour without a graph
    // MissingReferenceError, and entries set before the failure stay set.
    void linkToNeighbours(int32_t mapId, const std::vector<int32_t>& connectDirections,
                          const std::vector<WayPoints*>& neighbourGraphs);

    // The places and then the markers: one point each.
    size_t pointCount() const { return pointPositions.size() + pointsPos.size(); }
    // Where point i's place or marker stands in the world now; a marker that is not
    // set raises MissingReferenceError.
    Vec3 pointWorldPosition(size_t i) const;
    // Whether point i is a place or a set marker.
    bool pointIsSet(size_t i) const;

    // Index of the point nearest to pos (the lowest index on a tie), -1 without points.
    int32_t getClosestPoint(Vec3 pos) const;

    // Positions of a route with the fewest links from point `from` (an index into
    // points) to the point whose id is To, start and target included; none when the
    // written links do not lead there. Among equally short routes the one through
    // the earlier-listed neighbours wins. Raises IndexError for a start outside the
    // graph. Writes the points' prev links.
    std::optional<std::vector<Vec3>> gotWay(int32_t from, int32_t To);

    // Scene data.
    int32_t mapID = 0; // index of the room's cell in the generator's roomsField
    // Points that are only a place in the graph's own frame (the room's), numbered
    // first. The room tool writes these: a level has thousands of points, and a
    // marker is an object to copy, wake and hide with every room.
    std::vector<Vec3> pointPositions;
    std::vector<Ref<Transform>> pointsPos;      // the markers, numbered after the places
    std::vector<std::string> pointsConnections; // connection string of point i at index i
    // Door declarations; none is an authoring mistake that the build refuses, a room
    // without doors holds the empty string.
    std::optional<std::string> connectingPointsInfo;

    // Built.
    std::vector<std::shared_ptr<point>> points;
    std::vector<std::shared_ptr<point>> connectingPoints; // door point k at index k
    std::vector<Ref<WayPoints>> ConnectedPointsSystems;   // graph behind door point k, or none
    // Entry k: first the direction of door point k, after linking the index of its
    // neighbour among the cell's connections. The cell's directionIds holds this very
    // array, so both see every change; it is never null and never replaced.
    std::shared_ptr<std::vector<int32_t>> connectedCellIds = std::make_shared<std::vector<int32_t>>();

private:
    std::string describe() const;
    void addDoors(const std::vector<WayPointStrings::DoorDeclaration>& doors);
};

} // namespace deeper
