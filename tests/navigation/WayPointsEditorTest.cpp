/*
 * Drives the waypoint graph's editing tool by filling in its fields and running a frame, then
 * reads what it wrote. EditedRoom's link and unlink choose two markers, raise the request flag and
 * run one frame. Results show in the graph's connection strings, where entry i lists the ids point
 * i leads to, and in the editor's own fields, which tell a finished request from a waiting one. A
 * marker joins the graph when first linked, so the order of the link calls decides the ids.
 */
#include "navigation/WayPointsEditor.h"
#include "navigation/WayPoints.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/DebugLines.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// A room object with an empty graph, its editor and loose markers the author
// has placed but not yet linked.
struct EditedRoom {
    // The door text is set to an empty string, meaning no doors, because initializeConnections
    // throws DataError when it is unset.
    EditedRoom() {
        graph.connectingPointsInfo = "";
        for (int i = 0; i < 4; ++i) {
            SceneObject& m = scene.create("Marker", &room);
            m.transform().setLocalPosition(Vec3{static_cast<float>(i), 0.0f, 0.0f});
            markers.push_back(&m.transform());
        }
    }
    void frame() {
        FrameHooks hooks;
        hooks.scene = [this] { return &scene; };
        FrameLoop(hooks).runFixed(1);
    }
    void link(int a, int b) {
        editor.point1 = markers[static_cast<size_t>(a)];
        editor.point2 = markers[static_cast<size_t>(b)];
        editor.connect = true;
        frame();
    }
    void unlink(int a, int b) {
        editor.point1 = markers[static_cast<size_t>(a)];
        editor.point2 = markers[static_cast<size_t>(b)];
        editor.disconnect = true;
        frame();
    }
    const std::vector<std::string>& strings() const { return graph.pointsConnections; }

    // Declaration order matters: room is made from scene, and graph and editor from room, so
    // reordering would use a member before it is built.
    Scene scene{"editing"};
    SceneObject& room = scene.create("Room");
    WayPoints& graph = room.addComponent<WayPoints>();
    WayPointsEditor& editor = room.addComponent<WayPointsEditor>();
    std::vector<Transform*> markers;
};

// Two places already hold ids 0 and 1, so the first linked markers become points 2 and 3, although
// they are entries 0 and 1 of pointsPos. Unlinking empties their strings but keeps the entries,
// since a string's index is its point's id.
TEST(WayPointsEditor, NumbersNewMarkersAfterTheGraphsPlaces) {
    EditedRoom r;
    r.graph.pointPositions = {Vec3{1.0f, 0.0f, 0.0f}, Vec3{2.0f, 0.0f, 0.0f}};
    r.graph.pointsConnections = {"1", "0"};
    r.link(0, 1);
    ASSERT_EQ(r.graph.pointsPos.size(), 2u);
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1", "0", "3", "2"}));
    EXPECT_EQ(r.markers[0]->object().name, "Point 2");
    r.unlink(0, 1);
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1", "0", "", ""}));
}

TEST(WayPointsEditor, LinksTwoNewMarkersBothWaysAndNamesThem) {
    EditedRoom r;
    r.link(2, 0);
    ASSERT_EQ(r.graph.pointsPos.size(), 2u);
    EXPECT_EQ(r.graph.pointsPos[0].get(), r.markers[2]);
    EXPECT_EQ(r.graph.pointsPos[1].get(), r.markers[0]);
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(r.markers[2]->object().name, "Point 0");
    EXPECT_EQ(r.markers[0]->object().name, "Point 1");
    EXPECT_FALSE(r.editor.connect);
    EXPECT_FALSE(r.editor.point2);
    EXPECT_EQ(r.editor.point1.get(), r.markers[2]) << "the first marker stays chosen";

    // More links from the same first marker need only a new second one.
    r.editor.point2 = r.markers[3];
    // This link starts from marker 2, still held in point1. Marker 3 joins as point 2, so "1"
    // grows to "1 2".
    r.editor.connect = true;
    r.frame();
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1 2", "0", "0"}));

    r.link(2, 0);
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1 2", "0", "0"})) << "already linked: nothing changes";
    EXPECT_FALSE(r.editor.connect);
    EXPECT_FALSE(r.editor.point2);

    // The graph the game builds from what the tool wrote.
    r.graph.initializeConnections();
    // Points 1 and 2 share no link, so the way runs 1, 0, 2: three points.
    EXPECT_EQ(r.graph.gotWay(1, 2)->size(), 3u);
}

TEST(WayPointsEditor, UnlinksBothWaysAndLeavesTheMarkers) {
    EditedRoom r;
    r.link(0, 1);
    r.link(0, 2);
    r.link(1, 2);
    ASSERT_EQ(r.strings(), (std::vector<std::string>{"1 2", "0 2", "0 1"}));
    // Point 0's "1 2" and point 1's "0 2" both lose the other's id, whichever marker was chosen
    // first.
    r.unlink(1, 0);
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"2", "2", "0 1"}));
    EXPECT_FALSE(r.editor.disconnect);
    EXPECT_FALSE(r.editor.point1);
    EXPECT_FALSE(r.editor.point2);
    r.unlink(2, 0);
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"", "2", "1"})) << "a point may be left with no link";
    EXPECT_EQ(r.graph.pointsPos.size(), 3u) << "markers are never removed";
    EXPECT_EQ(r.markers[0]->object().name, "Point 0") << "nor renamed";
}

TEST(WayPointsEditor, RefusesABadChoiceOfMarkers) {
    EditedRoom r;
    r.link(0, 1);
    LogCapture log;
    // Choosing one marker twice drops the request, whereas the refused unlink below stays pending.
    r.link(1, 1);
    EXPECT_EQ(log.count("points choose error"), 1);
    EXPECT_FALSE(r.editor.connect) << "the refused request is cleared";
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1", "0"}));

    log.clear();
    r.unlink(0, 3); // marker 3 is not a point of the graph
    EXPECT_EQ(log.count("points choose error - fake one or two points"), 1);
    EXPECT_TRUE(r.editor.disconnect) << "it waits for two points of the graph";
    EXPECT_EQ(r.strings(), (std::vector<std::string>{"1", "0"}));
}

TEST(WayPointsEditor, DrawsLinksAndDoorsWhenAsked) {
    EditedRoom r;
    r.link(0, 1);
    r.graph.connectingPointsInfo = "1:1";
    DebugLines::setEnabled(true);
    DebugLines::clear();
    r.editor.DrawConnections();
    const auto lines = DebugLines::lines();
    // Clearing and switching off come before the assertions, because a failed ASSERT_EQ returns at
    // once and would leave the shared drawing state on.
    DebugLines::clear();
    DebugLines::setEnabled(false);
    ASSERT_EQ(lines.size(), 3u) << "a link written both ways is drawn twice, and one door";
    EXPECT_EQ(lines[0].color, Colors::green);
    EXPECT_EQ(lines[2].color, Colors::red);
    EXPECT_EQ(lines[2].from, r.markers[1]->position());
    EXPECT_EQ(lines[2].to, Vec3(5.0f, 0.0f, 0.0f)) << "five units from the room's centre towards +x";
}

} // namespace
} // namespace deeper
