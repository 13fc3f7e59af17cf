/*
 * Pins down the grid operations that generation builds on: neighbour order and filters,
 * directions, bounds, the mapping from world positions to cells, and connecting cells with doors.
 * Cells come from createGrid or stand alone on the stack, and no layout is generated, so the
 * expected values can be worked out by hand. Connect is checked both without a template, where it
 * only records the link, and with one, where it also adds a door copy that the two cells share.
 */
#include "LevelTestSupport.h"

#include "level/AutomaticDoorScr.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using leveltest::LevelScene;
using cell = mapGenerator::cell;
using Coords = std::vector<std::pair<int, int>>;

// Keeps the order of the cells, so comparing the result checks the order as well as the content.
Coords coordsOf(const std::vector<cell*>& cells) {
    Coords out;
    for (const cell* c : cells) out.emplace_back(c->X, c->Y);
    return out;
}

// The order is up in y, up in x, down in y, down in x, matching directions 0 to 3. Neighbours
// outside the grid are skipped and leave no null entry, so a position in the list is not a
// direction.
TEST(Grid, NeighboursComeInDirectionOrder) {
    LevelScene level(false);
    mapGenerator& gen = *level.gen;
    gen.createGrid(3);
    const struct {
        int x, y;
        Coords expected;
    } cases[] = {
        {0, 0, {{0, 1}, {1, 0}}},                 // corner
        {2, 2, {{2, 1}, {1, 2}}},                 // opposite corner
        {1, 0, {{1, 1}, {2, 0}, {0, 0}}},         // edge
        {0, 1, {{0, 2}, {1, 1}, {0, 0}}},         // edge
        {1, 1, {{1, 2}, {2, 1}, {1, 0}, {0, 1}}}, // inner
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coordsOf(mapGenerator::getNeighbours(*gen.cellAt(c.x, c.y), gen.space)), c.expected)
            << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(Grid, EmptyNeighboursLeaveOutBiomesAndUnavailableCells) {
    LevelScene level(false);
    mapGenerator& gen = *level.gen;
    gen.createGrid(3);
    // Of the four neighbours of (1, 1), this one drops out for its biome and (0, 1) for missing
    // from available, so each filter is seen to remove exactly one.
    gen.cellAt(1, 2)->setBiome(3);
    std::vector<cell*> available;
    for (const auto& column : gen.space) {
        for (const auto& c : column) {
            if (c.get() != gen.cellAt(0, 1)) available.push_back(c.get());
        }
    }
    const Coords expected{{2, 1}, {1, 0}};
    EXPECT_EQ(coordsOf(mapGenerator::getNeighbours(*gen.cellAt(1, 1), gen.space, true, available)), expected);
    EXPECT_EQ(mapGenerator::getNeighbours(*gen.cellAt(1, 1), gen.space, false, available).size(), 4u)
        << "without the flag nothing is filtered";
}

TEST(Grid, DirectionsAndGridBounds) {
    const cell from(3, 5);
    const struct { int x, y, direction; } directions[] = {{3, 6, 0}, {4, 5, 1}, {3, 4, 2}, {2, 5, 3}};
    for (const auto& d : directions) {
        EXPECT_EQ(from.checkDirection(cell(d.x, d.y)), d.direction) << d.x << ", " << d.y;
    }

    LevelScene level(false);
    level.gen->createGrid(4);
    const struct {
        int x, y;
        bool out;
    } bounds[] = {{0, 0, false}, {3, 3, false}, {-1, 0, true}, {0, -1, true}, {4, 0, true}, {0, 4, true}};
    for (const auto& b : bounds) {
        EXPECT_EQ(mapGenerator::checkDroppingOut(b.x, b.y, level.gen->space), b.out) << b.x << ", " << b.y;
    }
    // An empty grid has no column to measure, so even (0, 0) must count as outside.
    EXPECT_TRUE(mapGenerator::checkDroppingOut(0, 0, mapGenerator::Grid{}));
}

TEST(Grid, PositionsMapToCellsByTruncatingTowardZero) {
    LevelScene level(false);
    mapGenerator& gen = *level.gen;
    // The origin is off zero and its height differs from that of the points tested, which shows
    // that positions are relative and y is ignored.
    gen.transform().setPosition(Vec3{100.0f, 7.0f, -50.0f});
    gen.cellSize = 10.0f;
    const struct {
        float dx, dz;
        int x, y;
    } cases[] = {
        {0.0f, 0.0f, 0, 0},       {4.0f, 24.0f, 0, 2}, // nearest centre
        {5.0f, 15.0f, 1, 2},                           // exactly half a cell up rounds up
        {-14.0f, -5.0f, 0, 0},                         // truncation keeps up to 1.5 cells below on 0
        {-15.0f, -16.0f, -1, -1},                      // from 1.5 cells below on, the index is negative
        {294.0f, 295.0f, 29, 30},
    };
    for (const auto& c : cases) {
        // The index is the offset divided by the cell size, plus a half, cut toward zero: 24 gives
        // 2.9 and so 2, while -14 gives -0.9 and so 0. No grid exists here, so -1 and 30 come back
        // unclamped; callers need checkDroppingOut before using them.
        const IVec2 at = gen.positionToCell(Vec3{100.0f + c.dx, 3.0f, -50.0f + c.dz});
        EXPECT_EQ(at, IVec2(c.x, c.y)) << c.dx << ", " << c.dz;
    }
}

TEST(Grid, ConnectRecordsEachNeighbourOnce) {
    cell a(3, 5);
    cell b(3, 6);
    // Without a template the link is recorded but no door is made.
    a.Connect(b, nullptr, 10.0f);
    a.Connect(b, nullptr, 10.0f);
    ASSERT_EQ(a.connections.size(), 1u);
    EXPECT_EQ(a.connections[0], &b);
    EXPECT_TRUE(a.CheckConnection(&b));
    EXPECT_FALSE(b.CheckConnection(&a)) << "a connection is made one way";
    EXPECT_TRUE(a.doors.empty());
}

TEST(Grid, ConnectPlacesOneDoorCopyBetweenTheCells) {
    const struct {
        int toX, toY;
        // Halfway between the two cell centres: (3, 5) and (3, 6) with cells of 10 give x = 30 and
        // z = 55.
        Vec3 position;
        bool turned;
    } cases[] = {
        {3, 6, {30.0f, 0.0f, 55.0f}, false}, // along z: the template's own rotation
        {4, 5, {35.0f, 0.0f, 50.0f}, true},  // along x: turned about the door's own (vertical) z axis
        {2, 5, {25.0f, 0.0f, 50.0f}, true},
    };
    for (const auto& c : cases) {
        LevelScene level;
        const size_t before = level.scene.objectCount();
        cell from(3, 5);
        cell to(c.toX, c.toY);
        from.Connect(to, level.doorTemplate, 10.0f);

        ASSERT_EQ(from.doors.size(), 1u);
        ASSERT_EQ(to.doors.size(), 1u);
        AutomaticDoorScr* door = from.doors[0].get();
        ASSERT_NE(door, nullptr);
        // Both cells refer to the same door, so one link never gets two.
        EXPECT_EQ(door, to.doors[0].get());
        EXPECT_EQ(level.scene.objectCount(), before + 2) << "the door and its leaf";
        EXPECT_NE(&door->object(), level.doorTemplate);
        // The reference to the leaf has to follow the copy; otherwise opening this door would move
        // the template's leaf.
        EXPECT_EQ(door->door.get(), door->object().findChild("Leaf")) << "the copy moves its own leaf";
        EXPECT_EQ((std::array{door->firstX, door->firstY, door->secondX, door->secondY}),
                  (std::array{3, 5, c.toX, c.toY}));

        const Transform& t = door->transform();
        EXPECT_NEAR(glm::distance(t.position(), c.position), 0.0f, 1e-4f);
        // Multiplied on the right, so the quarter turn is about the door's own z axis and not the
        // world's.
        const Quat expected = c.turned ? level.doorTemplate->transform().rotation() * eulerDegrees(0.0f, 0.0f, 90.0f)
                                       : level.doorTemplate->transform().rotation();
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), expected)), 1.0f, 1e-5f);
        // The doorway spans the wall between the cells: its local x lies across the corridor.
        const Vec3 corridor{static_cast<float>(c.toX - 3), 0.0f, static_cast<float>(c.toY - 5)};
        EXPECT_NEAR(glm::dot(t.right(), corridor), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(t.forward(), kUp), 1.0f, 1e-5f) << "the door keeps standing";
    }
}

TEST(Grid, DoorTemplateWithoutDoorBehaviourFailsCleanly) {
    LevelScene level(false);
    SceneObject& notADoor = level.scene.create("Crate");
    const size_t before = level.scene.objectCount();
    cell a(0, 0);
    cell b(1, 0);
    EXPECT_THROW(a.Connect(b, &notADoor, 10.0f), DataError);
    // The rejected copy may still be waiting for destruction, so the count is taken after the
    // flush.
    level.scene.flushDestroys();
    EXPECT_EQ(level.scene.objectCount(), before) << "no stray copy is left";
    // A failed Connect leaves the cell without the link, not with a link that lacks its door.
    EXPECT_TRUE(a.connections.empty());
}

TEST(Grid, GroupsAndBiomesOnCells) {
    cell gate(2, 2);
    mapGenerator::isolatedGroup g1, g2, g3;
    gate.connectGroup(&g1);
    gate.connectGroup(&g2);
    gate.connectGroup(&g3);
    EXPECT_EQ(gate.connectedGroups, (std::vector<mapGenerator::isolatedGroup*>{&g1, &g2, &g3}));
    // setBiome returns the cell itself, so calls can be chained.
    EXPECT_EQ(&gate.setBiome(4), &gate);
    EXPECT_EQ(gate.biomID, 4);
    g1.InitGates(3);
    EXPECT_EQ(g1.gates.size(), 3u);

    const cell fresh(7, 8);
    EXPECT_EQ((std::array{fresh.X, fresh.Y, fresh.biomID, fresh.dist, fresh.freeNum}), (std::array{7, 8, 0, 0, 0}));
    EXPECT_TRUE(fresh.connections.empty());
    EXPECT_EQ(fresh.spaceGroup, nullptr);
}

} // namespace
} // namespace deeper
