/*
 * Builds small rooms, each a row of markers with connection strings and door declarations, and
 * checks the list of problem texts that validateWayPoints returns for them. One table bends a
 * sound corridor row by row, while a second test clears a marker after the room is built. A row
 * passes when the problems match its fragments in number and order and each text carries the
 * template name passed in.
 */
#include "WayPointsFixture.h"

#include "navigation/WayPoints.h"
#include "navigation/WayPointsValidation.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace deeper {
namespace {

using testing::makeRoom;
using testing::markersInRow;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

struct TemplateCase {
    const char* name;
    std::vector<std::string> connections; // one marker per entry unless markers is set
    std::optional<std::string> doors;
    std::vector<int32_t> exits;
    std::vector<std::string> expected; // fragments, one per reported problem, in order
    size_t markers = 0;                // 0: as many as connections
};

TEST(WayPointsValidation, ReportsEachProblemNamingTheTemplate) {
    // A corridor 0 - 1 - 2 with doors at both ends is the sound shape most cases bend.
    const std::vector<std::string> corridor{"1", "0 2", "1"};
    // A door entry is point:direction, so "0:2 2:0" puts point 0 at exit 2 and point 2 at exit 0,
    // which covers exits {0, 2}. Turning the last entry into 2:1 reports two problems, since
    // direction 1 is no exit and exit 0 has lost its door. In the one-way row point 2 lists only
    // itself, so the corridor can be walked out but not back.
    const TemplateCase cases[] = {
        {"sound corridor", corridor, "0:2 2:0", {0, 2}, {}},
        {"sound room without doors", {"1", "0"}, "", {}, {}},
        {"bad connection string", {"1", "0  2", "1"}, "0:2 2:0", {0, 2}, {"pointsConnections[1]"}},
        {"link to a point that does not exist", {"1", "0 5", "1"}, "0:2 2:0", {0, 2}, {"point 5 does not exist"}},
        {"marker without a string", corridor, "0:2 2:0", {0, 2}, {"3 entries for 4 markers"}, 4},
        {"unset door declarations", corridor, std::nullopt, {0, 2}, {"connectingPointsInfo is not set"}},
        {"door entry without colon", corridor, "0:2 2", {0, 2}, {"expected point:direction"}},
        {"door facing a wall",
         corridor,
         "0:2 2:1",
         {0, 2},
         {"faces direction 1, where the room has no exit", "toward direction 0 has no door point"}},
        {"two doors on one exit", corridor, "0:2 2:2", {2}, {"toward direction 2 has 2 door points"}},
        {"direction out of range",
         corridor,
         "0:2 2:4",
         {0, 2},
         {"faces direction 4; directions are 0..3", "toward direction 0 has no door point"}},
        {"one-way link strands a point", {"1", "0 2", "2"}, "0:2 2:0", {0, 2}, {"point 2 does not reach door point 0"}},
        {"island of points", {"1", "0", "3", "2"}, "0:0", {0}, {"points 2, 3 do not reach door point 0"}},
    };
    for (const auto& c : cases) {
        Scene scene;
        const size_t markers = c.markers ? c.markers : c.connections.size();
        WayPoints& graph = makeRoom(scene, "Room", markersInRow(markers), c.connections, c.doors);
        const auto problems = validateWayPoints(graph, c.exits, "maintenance_b");
        // The counts must agree before the loop below, which uses one index for both lists; a
        // surplus problem would read past the expected ones.
        ASSERT_EQ(problems.size(), c.expected.size()) << c.name << ":\n" << joined(problems);
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_NE(problems[i].find("maintenance_b"), std::string::npos) << c.name << ": " << problems[i];
            EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos) << c.name << ": " << problems[i];
        }
        EXPECT_TRUE(graph.points.empty()) << c.name << ": the check builds nothing";
    }
}

TEST(WayPointsValidation, UnsetMarkerIsReported) {
    Scene scene;
    WayPoints& graph = makeRoom(scene, "Room", markersInRow(2), {"1", "0"}, "0:0");
    // Cleared after makeRoom, so two markers still face two strings and the null entry is the one
    // problem to report.
    graph.pointsPos[1] = nullptr;
    const auto problems = validateWayPoints(graph, {0}, "office_a");
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_NE(problems[0].find("pointsPos[1] is not set"), std::string::npos) << problems[0];
}

} // namespace
} // namespace deeper
