/*
 * Checks how the generator plans a chain of rooms across a 3 by 3 grid, and which room graph or
 * graph point it finds for a position. A test places rooms in cells, joins them with connect, then
 * queries the generator held by the fixture. Returned chains are flattened to raw graph pointers
 * and compared with the graphs stored in the cells, so order and identity both count. Rooms and
 * connections must be in place before the query that relies on them.
 */
#include "MonsterFixture.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using monstertest::MonsterWorld;

// One point at each room's centre; route planning between rooms needs no links.
WayPoints& plainRoom(MonsterWorld& w, int x, int y) { return w.room(x, y, {Vec3{0.0f}}, {"0"}); }

// A missing chain comes back as an empty list, the same as an empty chain would. A test that needs
// to prove there is no chain therefore asks the optional itself.
std::vector<WayPoints*> graphs(const std::optional<mapGenerator::RoomChain>& chain) {
    std::vector<WayPoints*> out;
    if (chain)
        for (const auto& g : *chain) out.push_back(g.get());
    return out;
}

TEST(RoutePlanning, ChainsHaveTheFewestRoomsAndTheEarlierConnectionWinsATie) {
    // (0,0) reaches (1,1) in two steps through (1,0) or through (0,1); whichever
    // the start cell lists first carries the chain.
    struct Case {
        bool xFirst;
        IVec2 through;
    };
    for (const Case c : {Case{true, {1, 0}}, Case{false, {0, 1}}}) {
        MonsterWorld w(3);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) plainRoom(w, x, y);
        // Both cases end up with the same connections. The order of these two calls is what
        // decides the order in which the start cell lists them, and so which tie wins.
        if (c.xFirst) {
            w.connect(0, 0, 1, 0);
            w.connect(0, 0, 0, 1);
        } else {
            w.connect(0, 0, 0, 1);
            w.connect(0, 0, 1, 0);
        }
        w.connect(1, 0, 1, 1);
        w.connect(0, 1, 1, 1);
        w.connect(1, 1, 2, 1); // a longer way round must not matter
        auto& g = *w.gen;
        const auto chain = graphs(g.CalculateWay(*g.cellAt(0, 0), *g.cellAt(1, 1)));
        const std::vector<WayPoints*> expected{g.cellAt(0, 0)->navigationPoints.get(),
                                               g.cellAt(c.through.x, c.through.y)->navigationPoints.get(),
                                               g.cellAt(1, 1)->navigationPoints.get()};
        EXPECT_EQ(chain, expected) << (c.xFirst ? "listing +x first" : "listing +z first");
    }
}

TEST(RoutePlanning, SameCellNeighboursAndCellsWithoutAChain) {
    MonsterWorld w(3);
    for (int x = 0; x < 3; ++x) plainRoom(w, x, 0);
    // This room stands but is never connected, so the missing chain below comes from the links and
    // not from an empty cell.
    plainRoom(w, 2, 2);
    w.connect(0, 0, 1, 0);
    w.connect(1, 0, 2, 0);
    auto& g = *w.gen;
    auto graphAt = [&](int x, int y) { return g.cellAt(x, y)->navigationPoints.get(); };

    // A route from a room to itself is a chain of one, not an empty chain.
    EXPECT_EQ(graphs(g.CalculateWay(*g.cellAt(1, 0), *g.cellAt(1, 0))), (std::vector{graphAt(1, 0)}));
    EXPECT_EQ(graphs(g.CalculateWay(*g.cellAt(1, 0), *g.cellAt(2, 0))), (std::vector{graphAt(1, 0), graphAt(2, 0)}));
    // The connections were made from low x to high x, yet the chain runs back along them: one
    // connect call serves both directions.
    EXPECT_EQ(graphs(g.CalculateWay(*g.cellAt(2, 0), *g.cellAt(0, 0))),
              (std::vector{graphAt(2, 0), graphAt(1, 0), graphAt(0, 0)}));
    EXPECT_FALSE(g.CalculateWay(*g.cellAt(0, 0), *g.cellAt(2, 2)).has_value()) << "no connection leads there";
}

TEST(RoutePlanning, TheGraphUnderAPositionFollowsTheCellThatHoldsIt) {
    MonsterWorld w(3); // cells of 10 units, cell (x, y) centred on (10x, 0, 10y)
    plainRoom(w, 0, 0);
    plainRoom(w, 1, 0);
    plainRoom(w, 1, 1);
    auto& g = *w.gen;
    struct Case {
        const char* where;
        Vec3 pos;
        IVec2 cell;
    };
    // A cell reaches from five units below its centre, inclusive, to five above, exclusive. So x =
    // 5.0 gives (5 + 5) / 10 = 1, x = 4.99 falls just short and gives 0, and z = -5 is still row
    // 0.
    const Case cases[] = {
        {"the centre of a room", {10.0f, 1.0f, 10.0f}, {1, 1}},
        {"a corner inside a room", {13.9f, 0.0f, 5.1f}, {1, 1}},
        {"on the door line between (0,0) and (1,0)", {5.0f, 0.0f, 0.0f}, {1, 0}},
        {"just before that door line", {4.99f, 0.0f, 0.0f}, {0, 0}},
        {"half a cell below the first row", {0.0f, 0.0f, -5.0f}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.getRoomWaypoints(c.pos), g.cellAt(c.cell.x, c.cell.y)->navigationPoints.get()) << c.where;
    }
    // Position (20, 20) is cell (2,2), inside the grid but without a room, so the answer is null.
    // Column 4 for x = 40, or a z more than a whole cell below the first row, is off the grid and
    // throws instead.
    EXPECT_EQ(g.getRoomWaypoints(Vec3{20.0f, 0.0f, 20.0f}), nullptr) << "a grid square without a room";
    EXPECT_THROW(g.getRoomWaypoints(Vec3{40.0f, 0.0f, 0.0f}), IndexError) << "outside the level";
    EXPECT_THROW(g.getRoomWaypoints(Vec3{0.0f, 0.0f, -16.0f}), IndexError) << "outside the level";
}

TEST(RoutePlanning, TheTargetPointIsTheNearestOneThatSeesTheTarget) {
    MonsterWorld w(3);
    plainRoom(w, 0, 0);
    // Points of room (1,0) at x = 8, 12 and 16 on the line z = 0; the player stands at x = 13.
    plainRoom(w, 2, 0);
    w.room(1, 0, {Vec3{-2.0f, 0.5f, 0.0f}, Vec3{2.0f, 0.5f, 0.0f}, Vec3{6.0f, 0.5f, 0.0f}}, {"1", "0 2", "1"});
    w.connect(0, 0, 1, 0);
    auto& g = *w.gen;
    // The target is the player's centre, as when a monster plans towards the player.
    w.placePlayer(Vec3{13.0f, 0.0f, 0.0f});
    const Vec3 aim{13.0f, 0.5f, 0.0f};
    // No point has index 99, so the first check fails if the call leaves pointId unwritten.
    int32_t pointId = 99;

    auto chain = graphs(g.calculateWayToPoint(Vec3{0.0f, 0.5f, 0.0f}, aim, pointId));
    EXPECT_EQ(pointId, 1) << "the nearest point, in plain view";
    EXPECT_EQ(chain, (std::vector{g.cellAt(0, 0)->navigationPoints.get(), g.cellAt(1, 0)->navigationPoints.get()}));

    // The wall stands between the point at x = 12 and the target at x = 13. The point at x = 16 is
    // 3 units away against 1, but its line to the target is clear.
    SceneObject& wall = w.wall(Vec3{12.5f, 0.5f, 0.0f}, Vec3{0.2f, 2.0f, 2.0f});
    g.calculateWayToPoint(Vec3{0.0f, 0.5f, 0.0f}, aim, pointId);
    EXPECT_EQ(pointId, 2) << "a wall hides the nearest point; the next one beyond sees the target";

    wall.tag = "entity";
    g.calculateWayToPoint(Vec3{0.0f, 0.5f, 0.0f}, aim, pointId);
    EXPECT_EQ(pointId, 1) << "an entity in the way does not hide the target";

    // With its old tag the first wall blocks again, hiding the points at 8 and 12, while the
    // second wall hides the one at 16.
    wall.tag = "Untagged";
    w.wall(Vec3{13.5f, 0.5f, 0.0f}, Vec3{0.2f, 2.0f, 2.0f});
    // The start now lies in the target's own room, so the expected chain holds one graph.
    chain = graphs(g.calculateWayToPoint(Vec3{10.0f, 0.5f, 0.0f}, aim, pointId));
    EXPECT_EQ(pointId, -1) << "walled in on both sides";
    EXPECT_EQ(chain, (std::vector{g.cellAt(1, 0)->navigationPoints.get()})) << "the chain is still planned";
}

} // namespace
} // namespace deeper
