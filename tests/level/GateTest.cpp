/*
 * Checks how a gate room ties the controllers on its sides to the gates there, and how a gate
 * travels once released. A side opens when its last controller is activated, either by a fuse
 * placed in a box or because the item for it found no spot in the neighbouring group. Opening has
 * two parts that are tested apart: the opened flag changes at once, while the leaf moves over
 * later frames and only while its room is active. Neighbour cells and groups are built by hand, so
 * no level is generated.
 */
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/OneBlockRoom.h"
#include "level/fuzeBox.h"
#include "level/storageItemsGenerator.h"
#include "platform/core/Log.h"
#include "platform/data/Instantiate.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using leveltest::LevelScene;
using leveltest::makeRoomTemplate;
using leveltest::RoomKit;
using leveltest::RoomSpec;
using leveltest::runFrames;

// Puts a gate room into the level's scene and calls Init directly, so its gates and controllers
// can be read before a frame has run. The result belongs to that scene and is valid only as long
// as level is.
GateRoomScr& placeGateRoom(LevelScene& level, int type, int fusesPerSide) {
    RoomSpec spec{type, 0, 0, true, fusesPerSide};
    static std::vector<std::shared_ptr<Prefab>> keep; // templates outlive the scene's copies
    keep.push_back(makeRoomTemplate(spec));
    SceneObject& room = Instantiate(keep.back()->root(), level.scene);
    auto& gate = *room.getComponent<GateRoomScr>();
    gate.Init();
    return gate;
}

// A side without gates counts as not opened, so a wrong side index cannot pass for an open one.
bool sideOpened(const GateRoomScr& gate, int side) {
    for (const auto& g : gate.gatesOf(side)) {
        if (!g->opened) return false;
    }
    return !gate.gatesOf(side).empty();
}

TEST(GateRoom, SidesByDirectionAndRotation) {
    LevelScene level;
    auto& gate = placeGateRoom(level, 4, 1);
    // The side is the direction minus the rotation, wrapped to 0..3: direction 0 turned once gives
    // -1, which is side 3, and direction 1 turned three times gives -2, which is side 2.
    const struct { int dir, rotation, side; } cases[] = {{2, 1, 1}, {0, 1, 3}, {3, 0, 3}, {1, 3, 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        const auto side = gate.getItemsActivatorsByDirection(c.dir, c.rotation);
        ASSERT_TRUE(side);
        EXPECT_EQ(side->realDir, c.side) << c.dir << " turned " << c.rotation;
        EXPECT_EQ(side->items, &gate.itemsOf(c.side));
    }
    LogCapture log;
    EXPECT_FALSE(gate.getItemsActivatorsByDirection(9, 0));
    EXPECT_TRUE(log.contains("GateRoomScr items dir error"));
}

TEST(GateRoom, TheLastFuseOfASideOpensAllItsGates) {
    LevelScene level;
    auto& gate = placeGateRoom(level, 4, 2);
    runFrames(level.scene, 1);
    SceneObject& fuseA = level.scene.create("fuze(Clone)");
    SceneObject& fuseB = level.scene.create("fuze(Clone)");
    auto* boxA = dynamic_cast<fuzeBox*>(gate.controllersOf(1)[0].get());
    auto* boxB = dynamic_cast<fuzeBox*>(gate.controllersOf(1)[1].get());
    ASSERT_TRUE(boxA && boxB);
    ASSERT_TRUE(boxA->objMaterial == nullptr) << "a box without a renderer does not glow, and does not fail";
    boxA->PlaceFuze(fuseA);
    EXPECT_FALSE(sideOpened(gate, 1)) << "one box of two";
    EXPECT_EQ(fuseA.transform().parent(), &boxA->transform());
    EXPECT_NEAR(fuseA.transform().position().y, boxA->placedFuzePos->position().y, 1e-4f);
    boxB->PlaceFuze(fuseB);
    EXPECT_TRUE(sideOpened(gate, 1));
    for (int other : {0, 2, 3}) EXPECT_FALSE(sideOpened(gate, other)) << other;

    GateScr& leaf = *gate.gatesOf(1)[0];
    runFrames(level.scene, 600);
    // Compared exactly: the motion has to end on openedPos itself, not merely close to it.
    EXPECT_EQ(leaf.transform().localPosition(), leaf.openedPos);
}

TEST(GateRoom, ItemsWithoutAPlaceCountAsFittedAndTheGatesMoveWhenShown) {
    LevelScene level;
    auto& gate = placeGateRoom(level, 3, 2);
    // Switched off before the items are handed out, so the gates are released while they cannot
    // move.
    gate.object().setActive(false);

    // The group's only room has no fuse spot.
    auto roomTemplate = makeRoomTemplate({0, 0, 0});
    SceneObject& room = Instantiate(roomTemplate->root(), level.scene);
    mapGenerator::cell neighbour(0, 0);
    neighbour.roomScr = room.getComponent<OneBlockRoom>();
    neighbour.roomScr->Init();
    mapGenerator::isolatedGroup group;
    group.cellsContains = {&neighbour};
    // With no spot to put the items in, their controllers are activated right away; otherwise the
    // player could not open this side.
    group.GenItemsActivators(gate.itemsOf(2), gate.idsOf(2), gate, 2);

    for (const auto& c : gate.controllersOf(2)) EXPECT_TRUE(c->activated);
    EXPECT_TRUE(sideOpened(gate, 2));
    GateScr& leaf = *gate.gatesOf(2)[0];
    EXPECT_EQ(leaf.transform().localPosition(), leaf.closedPos) << "an inactive room does not move";
    gate.object().setActive(true);
    runFrames(level.scene, 60);
    EXPECT_NE(leaf.transform().localPosition(), leaf.closedPos) << "moving once shown";
    runFrames(level.scene, 600);
    EXPECT_EQ(leaf.transform().localPosition(), leaf.openedPos);
}

TEST(GateRoom, ActivatorsGoToTheGroupsFuseSpots) {
    LevelScene level;
    auto& gate = placeGateRoom(level, 3, 2);
    auto roomTemplate = makeRoomTemplate({0, 0, 3});
    SceneObject& room = Instantiate(roomTemplate->root(), level.scene);
    mapGenerator::cell neighbour(0, 0);
    neighbour.roomScr = room.getComponent<OneBlockRoom>();
    // Init draws the room's free fuse spots at random, so seeds are tried until the storage has
    // room for both fuses. The limit turns a template that never offers two into a failure instead
    // of an endless loop.
    for (uint32_t seed = 1;; ++seed) {
        ASSERT_LT(seed, 200u);
        Random::initState(seed);
        neighbour.roomScr->Init();
        if (neighbour.roomScr->storages[0]->freeCount(RoomKit::kFuseId) >= 2) break;
    }
    mapGenerator::isolatedGroup group;
    group.cellsContains = {&neighbour};
    group.GenItemsActivators(gate.itemsOf(0), gate.idsOf(0), gate, 0);
    int fuses = 0;
    for (Transform* t : neighbour.roomScr->storages[0]->transform().children()) {
        // The comparison adds 1 for a fuse copy and 0 for any other child.
        fuses += t->object().name == "fuze(Clone)";
    }
    EXPECT_EQ(fuses, 2);
    for (const auto& c : gate.controllersOf(0)) EXPECT_FALSE(c->activated) << "the player has to fit them";
}

TEST(GateRoom, MoreProblemItemsThanControllersIsLogged) {
    LevelScene level;
    auto& gate = placeGateRoom(level, 3, 1);
    // The room has one controller per side, so two of these three entries have nothing to
    // activate.
    const GateRoomScr::Items three(3, gate.itemsOf(0).front());
    LogCapture log;
    gate.GenMechanics(three, {1, 1, 1}, 0);
    EXPECT_TRUE(log.contains("error with GenMechanics() function"));
    EXPECT_TRUE(gate.controllersOf(0)[0]->activated) << "the first one still counts";
}

TEST(Gate, AGateStoppedHalfWayFinishesInTheTimeLeft) {
    // Returns the frames the gate needed while its room was active; the 10 paused frames are left
    // out, so both runs can be compared. A result of 1000 means the gate did not arrive.
    auto framesToOpen = [](bool interrupt) {
        LevelScene level;
        auto& gate = placeGateRoom(level, 3, 1);
        GateScr& leaf = *gate.gatesOf(0)[0];
        leaf.Open();
        int frames = 0;
        if (interrupt) {
            runFrames(level.scene, 140);
            frames = 140;
            gate.object().setActive(false);
            const Vec3 stopped = leaf.transform().localPosition();
            runFrames(level.scene, 10);
            EXPECT_EQ(leaf.transform().localPosition(), stopped) << "a switched-off room holds still";
            // Proves the stop fell well inside the travel; near either end, resuming would show
            // little.
            EXPECT_GT(stopped.y, 0.3f);
            EXPECT_LT(stopped.y, 2.7f);
            gate.object().setActive(true);
        }
        while (leaf.transform().localPosition() != leaf.openedPos && frames < 1000) {
            runFrames(level.scene, 1);
            ++frames;
        }
        return frames;
    };
    const int straight = framesToOpen(false);
    const int interrupted = framesToOpen(true);
    EXPECT_LT(straight, 1000);
    EXPECT_LT(interrupted, 1000);
    // Resuming takes the share of the time that the rest of the way needs, so the
    // whole trip (less the pause) stays close to an uninterrupted one.
    EXPECT_LT(std::abs(interrupted - straight), straight / 3) << straight << " vs " << interrupted;
}

} // namespace
} // namespace deeper
