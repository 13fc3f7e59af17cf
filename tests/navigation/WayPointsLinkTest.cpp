/*
 * Tests how a placed room's door points are bound to the graphs of neighbouring rooms. A room is
 * built from its declarations, its door directions are turned into world directions, and
 * linkToNeighbours then matches them against the cell's connections. The door table is shared
 * between room and cell and changes meaning on the way, from direction to connection index, so
 * these steps must run in that order. The failure tests also pin down what remains linked after an
 * exception.
 */
#include "WayPointsFixture.h"

#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace deeper {
namespace {

using testing::makeRoom;
using testing::markersInRow;

// A room of the given type, door point k at marker k, all points linked in a ring.
WayPoints& makeDoorRoom(Scene& scene, const std::string& name, const std::string& doors, size_t pointCount = 4) {
    // Four points give "1", "2", "3", "0". Every string is non-empty and in range, so a failure in
    // these tests cannot come from reading the connections.
    std::vector<std::string> ring;
    for (size_t i = 0; i < pointCount; ++i) ring.push_back(std::to_string((i + 1) % pointCount));
    return makeRoom(scene, name, markersInRow(pointCount), ring, doors);
}

// What the cell does when it places a room: build, then share and turn the table.
std::shared_ptr<std::vector<int32_t>> placeRoom(WayPoints& graph, int32_t rotation) {
    graph.initializeConnections();
    // This copies the shared pointer, not the numbers, so turning the directions here also changes
    // the table the room reads when linking.
    auto directionIds = graph.connectedCellIds;
    WayPoints::turnDirections(*directionIds, rotation);
    return directionIds;
}

TEST(WayPointsLink, TurnsDoorDirectionsIntoWorldDirections) {
    // World direction is local plus rotation, wrapped at four: 3 turned once gives 4, which wraps
    // to 0, and 2 turned three times gives 5, which wraps to 1.
    const struct {
        int32_t local;
        int32_t rotation;
        int32_t world;
    } cases[] = {
        {3, 1, 0}, {1, 3, 0}, {3, 2, 1}, {0, 0, 0}, {2, 3, 1}, {0, 3, 3},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> directions{c.local};
        WayPoints::turnDirections(directions, c.rotation);
        EXPECT_EQ(directions[0], c.world) << "local " << c.local << " turned " << c.rotation;
    }
}

// A table entry holds a connection index once its door is linked, but still a world direction if
// no connection matched. The number alone does not tell which; the entry in ConnectedPointsSystems
// does.
struct LinkCase {
    const char* name;
    std::string doors;                      // declarations in the template's frame
    int32_t rotation;                       // quarter turns of the placed room
    std::vector<int32_t> connectDirections; // world direction of each of the cell's connections
    std::vector<int32_t> table;             // connectedCellIds after linking
    std::vector<int> neighbours;            // index of the graph behind each door point, -1 for none
};

TEST(WayPointsLink, BindsEachDoorToTheNeighbourItFaces) {
    // In the second case local directions 0 and 2 turn once into 1 and 3. The connections are
    // listed as 3, 1, so door 0 takes index 1 and door 1 takes index 0.
    const LinkCase cases[] = {
        {"dead end facing +x", "0:0", 1, {1}, {0}, {0}},
        {"straight room turned east-west", "0:0 1:2", 1, {3, 1}, {1, 0}, {1, 0}},
        {"corner turned three times", "0:0 1:1", 3, {0, 3}, {1, 0}, {1, 0}},
        {"T-junction turned twice", "2:0 0:1 1:2", 2, {0, 3, 2}, {2, 1, 0}, {2, 1, 0}},
        {"four-way in connection order 2 0 3 1", "0:0 1:1 2:2 3:3", 0, {2, 0, 3, 1}, {1, 3, 0, 2}, {1, 3, 0, 2}},
        {"door facing no connection keeps its direction", "0:0 1:2", 0, {0, 1}, {0, 2}, {0, -1}},
        {"doors beyond the connection count stay unlinked", "0:2 1:3", 0, {2}, {0, 3}, {0}},
    };
    for (const auto& c : cases) {
        Scene scene;
        WayPoints& room = makeDoorRoom(scene, "Room", c.doors);
        std::vector<WayPoints*> neighbours;
        for (size_t j = 0; j < c.connectDirections.size(); ++j) {
            // The neighbours have no doors and are never built: linking fills in this room's side
            // and needs nothing from theirs but the graph itself.
            neighbours.push_back(&makeDoorRoom(scene, "Neighbour " + std::to_string(j), ""));
        }
        auto directionIds = placeRoom(room, c.rotation);
        room.linkToNeighbours(7, c.connectDirections, neighbours);

        EXPECT_EQ(room.mapID, 7) << c.name;
        EXPECT_EQ(*room.connectedCellIds, c.table) << c.name;
        EXPECT_EQ(*directionIds, c.table) << c.name << ": the cell sees the very same table";
        // The list of neighbours is sized by the connections, not the doors. In the last case two
        // doors and one connection leave a single entry.
        ASSERT_EQ(room.ConnectedPointsSystems.size(), c.neighbours.size()) << c.name;
        for (size_t k = 0; k < c.neighbours.size(); ++k) {
            WayPoints* expected = c.neighbours[k] < 0 ? nullptr : neighbours[static_cast<size_t>(c.neighbours[k])];
            EXPECT_EQ(room.ConnectedPointsSystems[k].get(), expected) << c.name << ", door " << k;
        }
    }
}

TEST(WayPointsLink, FewerDoorPointsThanConnectionsFailsAfterLinkingWhatItCould) {
    Scene scene;
    WayPoints& room = makeDoorRoom(scene, "Room", "0:1");
    WayPoints& east = makeDoorRoom(scene, "East", "");
    WayPoints& south = makeDoorRoom(scene, "South", "");
    placeRoom(room, 0);
    // Door 0 faces direction 1 and so matches the second connection, East. The second connection
    // slot then has no door point to go with it, which raises the error after mapID and door 0 are
    // set.
    EXPECT_THROW(room.linkToNeighbours(3, {2, 1}, {&south, &east}), IndexError);
    EXPECT_EQ(room.mapID, 3);
    // This 1 is the index of East in the list, though the direction it replaced was also 1. The
    // check on ConnectedPointsSystems[0] is what proves the link.
    EXPECT_EQ(*room.connectedCellIds, (std::vector<int32_t>{1}));
    ASSERT_EQ(room.ConnectedPointsSystems.size(), 2u);
    EXPECT_EQ(room.ConnectedPointsSystems[0].get(), &east);
    EXPECT_FALSE(room.ConnectedPointsSystems[1]);
}

TEST(WayPointsLink, RoomWithoutDoorsCannotBeLinkedToAConnection) {
    Scene scene;
    WayPoints& room = makeDoorRoom(scene, "Room", "");
    WayPoints& north = makeDoorRoom(scene, "North", "");
    placeRoom(room, 0);
    // One connection against an empty list of doors is already one too many.
    EXPECT_THROW(room.linkToNeighbours(0, {0}, {&north}), IndexError);
    // Without connections there is nothing to link and nothing fails.
    EXPECT_NO_THROW(room.linkToNeighbours(0, {}, {}));
}

TEST(WayPointsLink, NeighbourWithoutAGraphFailsAndKeepsWhatWasLinked) {
    Scene scene;
    WayPoints& room = makeDoorRoom(scene, "Room", "0:2 1:3");
    WayPoints& south = makeDoorRoom(scene, "South", "");
    placeRoom(room, 0);
    EXPECT_THROW(room.linkToNeighbours(1, {2, 3}, {&south, nullptr}), MissingReferenceError);
    // Door 0 now holds connection index 0. Door 1 did match the second connection, but the null
    // graph stopped the call before its entry was replaced, so world direction 3 stays.
    EXPECT_EQ(*room.connectedCellIds, (std::vector<int32_t>{0, 3})) << "door 0 linked, door 1 keeps its direction";
    EXPECT_EQ(room.ConnectedPointsSystems[0].get(), &south);
    EXPECT_FALSE(room.ConnectedPointsSystems[1]);
}

TEST(WayPointsLink, DestroyedNeighbourReadsAsNone) {
    Scene scene;
    WayPoints& room = makeDoorRoom(scene, "Room", "0:0");
    WayPoints& north = makeDoorRoom(scene, "North", "");
    placeRoom(room, 0);
    room.linkToNeighbours(0, {0}, {&north});
    scene.destroyImmediate(north.object());
    // The room does not keep its neighbours alive. An entry can become empty after linking, so
    // code that follows it must check it first.
    EXPECT_FALSE(room.ConnectedPointsSystems[0]);
}

} // namespace
} // namespace deeper
