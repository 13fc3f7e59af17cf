/*
 * Checks how a room's waypoint graph is built from its texts and markers, and how it is then
 * searched and copied. Most tests make a room with makeRoom, call initializeConnections and
 * compare ids, positions or routes; the build has to come before gotWay and getClosestPoint, which
 * work on the built points. A point's id is its index, and connection strings and door
 * declarations refer to points by it. Failed builds are inspected too, since what they leave
 * behind shows the order of the steps: points are made, links are read and joined, then doors are
 * read.
 */
#include "WayPointsFixture.h"

#include "navigation/NavigationTypes.h"
#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace deeper {
namespace {

using testing::makeRoom;
using testing::markersInRow;

// DataFault stands for a text that cannot be read, IndexFault for an id or entry outside the
// graph.
enum class Outcome { Ok, DataFault, IndexFault };

// Runs the build itself, so callers look at the graph only after this call. The checks are EXPECT
// ones, which lets the caller go on to examine what a failed build left.
void expectOutcome(Outcome expected, WayPoints& graph, const std::string& label) {
    switch (expected) {
    case Outcome::Ok:
        EXPECT_NO_THROW(graph.initializeConnections()) << label;
        break;
    case Outcome::DataFault:
        EXPECT_THROW(graph.initializeConnections(), DataError) << label;
        break;
    case Outcome::IndexFault:
        EXPECT_THROW(graph.initializeConnections(), IndexError) << label;
        break;
    }
}

// Keeps the order in which the links were stored, because that order settles ties between routes.
std::vector<int32_t> linkIds(const WayPoints::point& p) {
    std::vector<int32_t> ids;
    for (const auto* m : p.connections) ids.push_back(m->id);
    return ids;
}

struct ConnectionCase {
    const char* text; // the string of point 0 in a graph of three points
    Outcome outcome;
    std::vector<int32_t> links;
};

// Splits bad strings into two kinds. "3" and "-1" are whole numbers outside 0 to 2, so they are
// index faults; "99999999999" does not fit in 32 bits and counts as unreadable, like a doubled,
// leading or trailing space. "0" on point 0 is a link to itself and is accepted.
TEST(WayPointsBuild, ReadsConnectionStrings) {
    const ConnectionCase cases[] = {
        {"1 1 2", Outcome::Ok, {1, 2}}, // repeats add nothing
        {"2 1", Outcome::Ok, {2, 1}},   // written order is kept
        {"0", Outcome::Ok, {0}},         {"", Outcome::DataFault, {}},    {"1  2", Outcome::DataFault, {}},
        {" 1", Outcome::DataFault, {}},  {"1 ", Outcome::DataFault, {}},  {"one", Outcome::DataFault, {}},
        {"1.5", Outcome::DataFault, {}}, {"1,2", Outcome::DataFault, {}}, {"99999999999", Outcome::DataFault, {}},
        {"3", Outcome::IndexFault, {}},  {"-1", Outcome::IndexFault, {}},
    };
    for (const auto& c : cases) {
        Scene scene;
        WayPoints& graph = makeRoom(scene, "Office", markersInRow(3), {c.text, "0 2", "1"});
        expectOutcome(c.outcome, graph, c.text);
        // The points exist even after a refused string, so the checks below can look at them. The
        // ASSERT guards the indexing that follows.
        ASSERT_EQ(graph.points.size(), 3u) << c.text;
        EXPECT_EQ(linkIds(*graph.points[0]), c.links) << c.text;
        if (c.outcome != Outcome::Ok) {
            // Every string is read before any point is linked.
            EXPECT_TRUE(graph.points[1]->connections.empty()) << c.text;
            EXPECT_TRUE(graph.points[2]->connections.empty()) << c.text;
        } else {
            EXPECT_EQ(linkIds(*graph.points[1]), (std::vector<int32_t>{0, 2})) << c.text;
        }
    }
}

TEST(WayPointsBuild, FailuresNameTheRoomAndTheField) {
    Scene scene;
    // The fault sits in the second string, so the message has to carry index 1 and not merely the
    // field's name.
    WayPoints& graph = makeRoom(scene, "Cold store", markersInRow(2), {"1", "0  1"});
    try {
        graph.initializeConnections();
        FAIL() << "a doubled space must be refused";
    } catch (const DataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Cold store"), std::string::npos) << message;
        EXPECT_NE(message.find("pointsConnections[1]"), std::string::npos) << message;
    }
}

// doorPoints and directions run in parallel: "0:2 3:0" gives points 0 and 3 with directions 2 and
// 0. An unset text is a fault, while an empty one declares no doors.
struct DoorCase {
    std::optional<std::string> text; // in a graph of four points
    Outcome outcome;
    std::vector<int32_t> doorPoints;
    std::vector<int32_t> directions;
};

// A third part, as in "1:3:west", is ignored. Point ids must lie in 0 to 3, so "4:1" is an index
// fault.
TEST(WayPointsBuild, ReadsDoorDeclarations) {
    const DoorCase cases[] = {
        {"", Outcome::Ok, {}, {}},
        {"0:2 3:0", Outcome::Ok, {0, 3}, {2, 0}},
        {"1:3:west", Outcome::Ok, {1}, {3}},
        {std::nullopt, Outcome::DataFault, {}, {}},
        {"0", Outcome::DataFault, {}, {}},
        {"0:1  1:2", Outcome::DataFault, {}, {}},
        {"0:1 ", Outcome::DataFault, {}, {}},
        {"a:1", Outcome::DataFault, {}, {}},
        {"0:", Outcome::DataFault, {}, {}},
        {":1", Outcome::DataFault, {}, {}},
        {"4:1", Outcome::IndexFault, {}, {}},
    };
    for (const auto& c : cases) {
        // The quotes make a trailing space visible in a failure message and tell an empty text
        // from an unset one.
        const std::string label = c.text ? "\"" + *c.text + "\"" : "unset";
        Scene scene;
        WayPoints& graph = makeRoom(scene, "Lab", markersInRow(4), {"1", "2", "3", "0"}, c.text);
        expectOutcome(c.outcome, graph, label);
        std::vector<int32_t> doorPoints;
        for (const auto& p : graph.connectingPoints) doorPoints.push_back(p->id);
        EXPECT_EQ(doorPoints, c.doorPoints) << label;
        // A fault leaves both lists empty, even where a readable door comes first: "0:1 " does not
        // keep point 0.
        EXPECT_EQ(*graph.connectedCellIds, c.directions) << label;
        // A bad declaration does not undo the links, which were read first.
        EXPECT_EQ(linkIds(*graph.points[3]), (std::vector<int32_t>{0})) << label;
    }
}

TEST(WayPointsBuild, MissingMarkersAndStringsAreRefused) {
    {
        Scene scene;
        WayPoints& graph = makeRoom(scene, "Hall", markersInRow(2), {"1", "0"});
        // Immediate destruction matters here, since no frame runs before the build; the graph's
        // reference to the marker is then dead.
        scene.destroyImmediate(*scene.find("Hall/Point 1"));
        EXPECT_THROW(graph.initializeConnections(), MissingReferenceError);
    }
    {
        Scene scene;
        // Three markers but two strings: point 2 has no entry to read, which is an index fault and
        // not an empty set of links.
        WayPoints& graph = makeRoom(scene, "Hall", markersInRow(3), {"1", "0"});
        EXPECT_THROW(graph.initializeConnections(), IndexError);
    }
}

TEST(WayPointsBuild, TakesWorldPositionsOnceAndKeepsTheSharedDoorTable) {
    Scene scene;
    WayPoints& graph = makeRoom(scene, "Room", {{0, 0, 1}, {2, 1, 0}}, {"1", "0"}, "0:0");
    // The cell moves and turns the room before building: one quarter turn, +z to +x.
    graph.transform().setPosition({10, 0, 20});
    // The turn takes local (0, 0, 1) to (1, 0, 0) and (2, 1, 0) to (0, 1, -2). Adding the room's
    // (10, 0, 20) gives the (11, 0, 20) and (10, 1, 18) expected below.
    graph.transform().setRotation(eulerDegrees(0, 90, 0));
    const auto table = graph.connectedCellIds;
    graph.initializeConnections();
    EXPECT_NEAR(glm::distance(graph.points[0]->pos, Vec3(11, 0, 20)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(graph.points[1]->pos, Vec3(10, 1, 18)), 0.0f, 1e-5f);

    graph.pointsPos[0]->setPosition({50, 0, 50});
    EXPECT_NEAR(glm::distance(graph.points[0]->pos, Vec3(11, 0, 20)), 0.0f, 1e-5f) << "positions are fixed at build";

    // The second build must empty the table before filling it, or the one door would be listed
    // twice as {0, 0}. Comparing the pointers shows that the array was not replaced.
    graph.initializeConnections();
    EXPECT_EQ(graph.connectedCellIds, table) << "a rebuild refills the array the cell holds";
    EXPECT_EQ(*table, (std::vector<int32_t>{0}));
}

// The room tool writes a graph's points as places in the room's frame; each point
// must be built on exactly the bits a marker at that place gives, numbered places first.
TEST(WayPointsBuild, PlacesGiveTheSameBitsAsMarkers) {
    const std::vector<Vec3> at = {{0.0f, 0.0f, 2.2f}, {2.2f, 0.3f, 0.0f}, {-2.2f, 0.0f, -2.2f}, {3.85f, 1.1f, -0.7f}};
    for (int turn = 0; turn < 4; ++turn) {
        std::vector<Vec3> built[3];
        // The same four points are split between places and markers: none, two or four as places.
        // Places are numbered first, so the connection strings fit each split unchanged. The case
        // with no places is the reference.
        for (const size_t places : {size_t{0}, size_t{2}, at.size()}) {
            Scene scene;
            SceneObject& map = scene.create("Map");
            WayPoints& graph =
                makeRoom(scene, "Room", std::vector<Vec3>(at.begin() + places, at.end()), {"1", "0 2", "1 3", "2"});
            graph.pointPositions.assign(at.begin(), at.begin() + places);
            graph.transform().setParent(&map.transform(), false);
            graph.transform().setLocalPosition(Vec3{24.0f * static_cast<float>(turn + 1), 0.1f, 48.3f});
            // Yaws of 37, 127, 217 and 307 degrees keep the rotation away from plain quarter
            // turns, where rounding differences could go unnoticed.
            graph.transform().setLocalRotation(eulerDegrees(0.0f, 90.0f * static_cast<float>(turn) + 37.0f, 0.0f));
            graph.initializeConnections();
            ASSERT_EQ(graph.points.size(), at.size());
            std::vector<Vec3>& out = built[places == 0 ? 0 : places == 2 ? 1 : 2];
            for (const auto& p : graph.points) out.push_back(p->pos);
            // Point 1's "0 2" links across the split: with two places, point 0 is a place and
            // point 2 a marker.
            EXPECT_EQ(graph.points[1]->connections.size(), 2u);
        }
        for (int k : {1, 2}) {
            // memcmp compares the bits, so even 0.0 against -0.0 would fail, which a comparison of
            // floats would let pass.
            EXPECT_EQ(std::memcmp(built[k].data(), built[0].data(), sizeof(Vec3) * at.size()), 0)
                << "turn " << turn << ", case " << k;
        }
    }
}

// Rooms placed from one template carry the same texts, which are read once; every
// room must still get a graph of its own, and any change of text must be read anew.
TEST(WayPointsBuild, RoomsWithTheSameTextsEachBuildTheirOwnGraph) {
    // The second room has the first one's texts but markers at x = 5, 6 and 7, so a point or link
    // borrowed from the first room would show in its position or address.
    Scene scene;
    const std::vector<std::string> texts{"1 2", "0", "0 1"};
    WayPoints& first = makeRoom(scene, "First", markersInRow(3), texts, "2:1");
    WayPoints& second = makeRoom(scene, "Second", {{5, 0, 0}, {6, 0, 0}, {7, 0, 0}}, texts, "2:1");
    first.initializeConnections();
    second.initializeConnections();
    ASSERT_EQ(second.points.size(), 3u);
    EXPECT_EQ(second.points[0]->pos, Vec3(5, 0, 0));
    EXPECT_EQ(second.points[0]->connections[0], second.points[1].get()) << "links stay inside the room";
    EXPECT_EQ(linkIds(*second.points[2]), (std::vector<int32_t>{0, 1}));
    // A door point is the very object held in points, not a copy with the same id.
    EXPECT_EQ(second.connectingPoints[0], second.points[2]);
    EXPECT_EQ(*second.connectedCellIds, (std::vector<int32_t>{1}));

    // The order of the cases matters, as the scene and earlier readings carry over. A bad link in
    // point 2's string leaves point 0 without links, while a bad door leaves {1, 2}, because doors
    // are read after the links are joined. The last case returns to the first texts to show that
    // the faults between did not spoil them.
    const struct {
        const char* change;
        std::vector<std::string> connections;
        std::optional<std::string> doors;
        Outcome outcome;
        std::vector<int32_t> linksOfPoint0;
    } cases[] = {
        {"another link", {"2", "0", "0 1"}, "2:1", Outcome::Ok, {2}},
        {"another door", texts, "1:3", Outcome::Ok, {1, 2}},
        {"a bad link", {"1 2", "0", "0 5"}, "2:1", Outcome::IndexFault, {}},
        {"no door declaration", texts, std::nullopt, Outcome::DataFault, {1, 2}},
        {"a bad door", texts, "2:", Outcome::DataFault, {1, 2}},
        {"the same again", texts, "2:1", Outcome::Ok, {1, 2}},
    };
    for (const auto& c : cases) {
        WayPoints& room = makeRoom(scene, c.change, markersInRow(3), c.connections, c.doors);
        expectOutcome(c.outcome, room, c.change);
        EXPECT_EQ(linkIds(*room.points[0]), c.linksOfPoint0) << c.change;
    }
    // A text that failed once fails again, naming the room that holds it.
    WayPoints& again = makeRoom(scene, "Again", markersInRow(3), {"1 2", "0", "0 5"}, "2:1");
    try {
        again.initializeConnections();
        FAIL() << "an id outside the graph must be refused every time";
    } catch (const IndexError& e) {
        EXPECT_NE(std::string(e.what()).find("Again"), std::string::npos) << e.what();
    }
}

// An empty route means that no way exists, which differs from a route of one point, the way from a
// point to itself.
struct RouteCase {
    const char* name;
    std::vector<std::string> connections;
    int32_t from;
    int32_t to;
    std::optional<std::vector<int>> route; // point indices
};

// An absent route stays absent, so a missing way cannot pass for an empty list. Rounding, not
// truncating, keeps an x slightly below a whole number on its own index.
std::optional<std::vector<int>> indicesOf(const std::optional<std::vector<Vec3>>& route) {
    if (!route) return std::nullopt;
    std::vector<int> indices;
    for (Vec3 p : *route) indices.push_back(static_cast<int>(std::lround(p.x))); // markers sit at x = index
    return indices;
}

// In the diamond, 0 to 3 takes two links through 1 or 2, and "1 2" lists 1 first, so 0, 1, 3 wins.
// In the five-point ring, 0, 4, 3 has two links and beats 0, 1, 2, 3 with three, although 1 is
// listed first. An unknown target gives no route, not an error.
TEST(WayPointsRoute, FindsTheFewestLinksInWrittenOrder) {
    const std::vector<std::string> diamond{"1 2", "0 3", "0 3", "1 2"};
    const RouteCase cases[] = {
        {"to itself", diamond, 2, 2, std::vector<int>{2}},
        {"to a neighbour", diamond, 0, 1, std::vector<int>{0, 1}},
        {"tie goes to the first listed", diamond, 0, 3, std::vector<int>{0, 1, 3}},
        {"tie follows the string order", {"2 1", "0 3", "0 3", "1 2"}, 0, 3, std::vector<int>{0, 2, 3}},
        {"fewer links beat the first listed", {"1 4", "0 2", "1 3", "2 4", "0 3"}, 0, 3, std::vector<int>{0, 4, 3}},
        {"long chain", {"1", "0 2", "1 3", "2 4", "3"}, 0, 4, std::vector<int>{0, 1, 2, 3, 4}},
        {"one-way link forward", {"1", "2", "2"}, 1, 2, std::vector<int>{1, 2}},
        {"one-way link backward", {"1", "2", "2"}, 2, 1, std::nullopt},
        {"point that lists itself", {"1", "1 2", "0"}, 0, 2, std::vector<int>{0, 1, 2}},
        {"no point with that id", diamond, 0, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        Scene scene;
        WayPoints& graph = makeRoom(scene, "Room", markersInRow(c.connections.size()), c.connections);
        graph.initializeConnections();
        EXPECT_EQ(indicesOf(graph.gotWay(c.from, c.to)), c.route) << c.name;
        // Links left by the first search must not steer the second.
        EXPECT_EQ(indicesOf(graph.gotWay(c.from, c.to)), c.route) << c.name << " (again)";
    }
}

TEST(WayPointsRoute, StartOutsideTheGraphIsAnIndexError) {
    Scene scene;
    WayPoints& graph = makeRoom(scene, "Room", markersInRow(2), {"1", "0"});
    graph.initializeConnections();
    EXPECT_THROW(graph.gotWay(-1, 0), IndexError);
    // Start and target are equal here, so the range check has to come before the shortcut for a
    // way to itself.
    EXPECT_THROW(graph.gotWay(2, 2), IndexError);
}

TEST(WayPointsClosest, NearestInThreeDimensionsLowestIndexOnTie) {
    Scene scene;
    WayPoints& empty = makeRoom(scene, "Empty", {}, {});
    empty.initializeConnections();
    // A graph without points builds without error and answers -1, so callers must test the result
    // before using it as an index.
    EXPECT_EQ(empty.getClosestPoint({0, 0, 0}), -1);

    WayPoints& graph = makeRoom(scene, "Room", {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, {"1", "2", "0"});
    graph.initializeConnections();
    // For (0, 2, 0) the distances to points 0 and 2 are 2 and 1; without height the two would tie
    // and give 0. The query at 1e6 would fail if the search began from too small a limit.
    const struct {
        Vec3 query;
        int32_t expected;
    } cases[] = {
        {{1, 0, 0}, 0},    // equally far from 0 and 1
        {{1.1f, 0, 0}, 1}, // strictly nearer to 1
        {{0, 2, 0}, 2},    // height counts
        {{1e6f, 0, 0}, 1}, // far away still finds one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graph.getClosestPoint(c.query), c.expected) << c.query.x << " " << c.query.y;
    }
}

TEST(WayPointsCopy, CopiesCarryOnlyTheAuthoredGraph) {
    registerNavigationTypes();
    Scene scene;
    WayPoints& original = makeRoom(scene, "Template", markersInRow(2), {"1", "0"}, "1:2");
    original.initializeConnections();
    // Linking leaves 0 in the original's door table where its build wrote 2, so the checks below
    // can tell a linked table from a freshly built one.
    original.linkToNeighbours(4, {2}, {&original});

    SceneObject& copyObject = Instantiate(original.object(), scene);
    auto* copy = copyObject.getComponent<WayPoints>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pointsPos[1].get(), &copyObject.findChild("Point 1")->transform()) << "markers are the copy's own";
    EXPECT_EQ(copy->pointsConnections, original.pointsConnections);
    EXPECT_EQ(copy->connectingPointsInfo, std::optional<std::string>("1:2"));
    EXPECT_TRUE(copy->points.empty());
    EXPECT_TRUE(copy->connectingPoints.empty());
    EXPECT_TRUE(copy->ConnectedPointsSystems.empty());
    ASSERT_NE(copy->connectedCellIds, nullptr);
    EXPECT_NE(copy->connectedCellIds, original.connectedCellIds) << "each room has its own door table";

    // Building the copy fills its own table from the copied text "1:2". With a shared table this
    // would overwrite the original's linked value.
    copy->initializeConnections();
    EXPECT_EQ(*copy->connectedCellIds, (std::vector<int32_t>{2}));
    EXPECT_EQ(*original.connectedCellIds, (std::vector<int32_t>{0})) << "the original keeps its linked table";
}

TEST(WayPointsData, LoadsFromRoomData) {
    registerNavigationTypes();
    // The door field is spliced in straight after another field, so it must start with a comma or
    // be empty. The two refs name the room's children, which become points 0 and 1 in the order
    // listed.
    const auto roomJson = [](const std::string& doorsField) {
        return R"({"name": "Office", "components": [{"type": "WayPoints", "fields": {
                     "pointsPos": [{"ref": "A"}, {"ref": "B"}],
                     "pointsConnections": ["1", "0"])" +
               doorsField + R"(}}],
                   "children": [{"name": "A", "transform": {"position": [1, 0, 0]}},
                                {"name": "B", "transform": {"position": [0, 0, 4]}}]})";
    };
    auto withDoors = Prefab::fromJson(roomJson(R"(, "connectingPointsInfo": "")"), "office.json");
    Scene scene;
    auto* graph = Instantiate(*withDoors, scene).getComponent<WayPoints>();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->connectingPointsInfo.has_value()) << "an empty declaration is set, not missing";
    graph->initializeConnections();
    ASSERT_EQ(graph->points.size(), 2u);
    EXPECT_EQ(graph->points[1]->pos, Vec3(0, 0, 4));
    EXPECT_TRUE(graph->connectingPoints.empty());

    // Leaving the field out keeps the declaration unset through loading, and the build then
    // refuses it; an empty string in the data, as above, builds a room without doors.
    auto withoutDoors = Prefab::fromJson(roomJson(""), "office.json");
    auto* unset = Instantiate(*withoutDoors, scene).getComponent<WayPoints>();
    ASSERT_NE(unset, nullptr);
    EXPECT_FALSE(unset->connectingPointsInfo.has_value());
    EXPECT_THROW(unset->initializeConnections(), DataError);
}

} // namespace
} // namespace deeper
