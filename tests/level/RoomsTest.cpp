/*
 * Checks the way from a grid cell's connections to a placed room: the shape and turn worked out
 * from the directions, the weighted pick from a catalogue, the turned copy with its door points,
 * and the refusal of faulty templates. Directions count 0 to 3 for +z, +x, -z and -x, and a turn
 * of k adds k to a template's exits modulo 4. The tests build templates in code, change them
 * before a catalogue reads them, and look at the cell, the catalogue or the log afterwards.
 * Random's state is global, so the draw test saves and restores it around each pick it compares.
 */
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/GateRoomScr.h"
#include "level/OneBlockRoom.h"
#include "level/RoomTemplateCheck.h"
#include "level/RoomsLIb.h"
#include "level/storageItemsGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/data/Instantiate.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using leveltest::LevelScene;
using leveltest::makeRoomTemplate;
using leveltest::RoomSpec;
using cell = mapGenerator::cell;

// Each case gives the directions in the order they were connected, which must not matter: {3, 0}
// and {0, 3} are the same corner. A corner's template exits are 0 and 1, so a turn of 3 gives 3
// and (1 + 3) % 4 = 0. A straight room fits two turns, and the smaller one is expected, as {3, 1}
// with turn 1 has it.
TEST(RoomShape, TypeAndRotationFollowTheConnections) {
    const struct {
        std::vector<int32_t> dirs;
        int type;
        int rotation;
    } cases[] = {
        {{}, 0, 0},        {{0}, 0, 0},       {{3}, 0, 3},       {{0, 2}, 2, 0},
        {{3, 1}, 2, 1},    {{3, 0}, 1, 3},    {{0, 3}, 1, 3},    {{1, 2}, 1, 1},
        {{2, 1}, 1, 1},    {{0, 1}, 1, 0},    {{2, 3}, 1, 2},    {{0, 1, 2}, 3, 0},
        {{1, 2, 3}, 3, 1}, {{2, 3, 0}, 3, 2}, {{3, 0, 1}, 3, 3}, {{2, 0, 3, 1}, 4, 0},
    };
    for (const auto& c : cases) {
        const auto shape = mapGenerator::roomShapeFor(c.dirs);
        EXPECT_EQ(shape.type, c.type) << ::testing::PrintToString(c.dirs);
        EXPECT_EQ(shape.rotation, c.rotation) << ::testing::PrintToString(c.dirs);
        // The turned template exits must be exactly the connection directions.
        std::vector<int32_t> turned;
        for (int32_t k : OneBlockRoom::exitsOfType(shape.type)) turned.push_back((k + shape.rotation) % 4);
        // A cell without connections still gets the one-exit type 0, so there is nothing to match
        // and the turned exits are compared with themselves.
        std::vector<int32_t> wanted = c.dirs.empty() ? std::vector<int32_t>{turned} : c.dirs;
        std::sort(turned.begin(), turned.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(turned, wanted) << ::testing::PrintToString(c.dirs);
    }
}

// A 3 x 3 grid whose centre is joined to its neighbours in the given directions.
struct Crossing {
    // The order of dirs is the order of the Connect calls, and the cell keeps it in
    // connectDirections. The centre of a 3 x 3 grid has a neighbour on every side, so no direction
    // leaves the grid.
    explicit Crossing(const std::vector<int>& dirs) {
        level.gen->createGrid(3);
        centre = level.gen->cellAt(1, 1);
        // A cell's biome counts from 1 and a template's from 0, so this cell takes rooms of biome
        // 0.
        centre->biomID = 1;
        static constexpr int kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // Direction 3, for example, steps by (-1, 0) from (1, 1) to the cell at (0, 1).
        for (int d : dirs) centre->Connect(*level.gen->cellAt(1 + kStep[d][0], 1 + kStep[d][1]), nullptr, 0.0f);
    }
    LevelScene level;
    cell* centre = nullptr;
};

TEST(SetRoom, PlacesATurnedRoomWithWorldDoorDirections) {
    Crossing x({2, 0, 3, 1});
    // Moving the generator tells a place in its frame from one in the world: the room belongs at x
    // = 100 + 10 = 110.
    x.level.gen->transform().setPosition(Vec3{100.0f, 0.0f, 0.0f});
    x.centre->SetRoom(x.level.gen->transform(), Vec3{10.0f, 0.0f, 10.0f}, *x.level.gen->roomLib);
    EXPECT_EQ(x.centre->connectDirections, (std::vector<int32_t>{2, 0, 3, 1}));
    ASSERT_TRUE(x.centre->connectedRoom);
    SceneObject& room = *x.centre->connectedRoom;
    EXPECT_FALSE(room.activeSelf()) << "rooms wait to be shown";
    EXPECT_EQ(room.transform().parent(), &x.level.gen->transform());
    EXPECT_NEAR(room.transform().position().x, 110.0f, 1e-4f);
    EXPECT_NEAR(room.transform().position().z, 10.0f, 1e-4f);
    EXPECT_EQ(x.centre->roomScr->type, 4);
    EXPECT_EQ(x.centre->roomScr->biomID, 0);
    // The addresses are compared, not the contents: equal but separate arrays would drift apart as
    // soon as one was changed.
    EXPECT_EQ(x.centre->directionIds.get(), x.centre->navigationPoints->connectedCellIds.get())
        << "one array shared with the graph";
}

TEST(SetRoom, DoorPointsAndMarkersTurnWithTheRoom) {
    // A dead end facing -z: template exit 0 turned twice. The door point faces -z
    // in the world and its marker stands on the -z side.
    Crossing x({2});
    x.centre->SetRoom(x.level.gen->transform(), Vec3{0.0f}, *x.level.gen->roomLib);
    EXPECT_EQ(x.centre->rotation, 2);
    EXPECT_EQ(*x.centre->directionIds, (std::vector<int32_t>{2}));
    const auto& door = x.centre->navigationPoints->connectingPoints.at(0);
    EXPECT_LT(door->pos.z, -4.0f);
    EXPECT_NEAR(door->pos.x, 0.0f, 1e-4f);

    // A corner facing +x and -z (rotation 1): the template's exit 1 now faces -z.
    Crossing corner({1, 2});
    corner.centre->SetRoom(corner.level.gen->transform(), Vec3{0.0f}, *corner.level.gen->roomLib);
    EXPECT_EQ(corner.centre->rotation, 1);
    EXPECT_EQ(*corner.centre->directionIds, (std::vector<int32_t>{1, 2}));
    // Point 0 goes with entry 0 of directionIds, here direction 1, so it has to lie on the +x
    // side.
    EXPECT_GT(corner.centre->navigationPoints->connectingPoints.at(0)->pos.x, 4.0f);
}

TEST(SetRoom, AMissingTemplateFailsNamingTheCatalogue) {
    LevelScene level;
    auto& empty = leveltest::addCatalogue(level.scene, "Empty rooms", {});
    level.gen->createGrid(2);
    cell& c = *level.gen->cellAt(0, 0);
    c.biomID = 1;
    // Caught by hand because EXPECT_THROW would check the type of the error but not the
    // catalogue's name in its text.
    try {
        c.SetRoom(level.gen->transform(), Vec3{0.0f}, empty);
        FAIL() << "no template, no room";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Empty rooms"), std::string::npos) << e.what();
    }
}

// The weight has to be set before the template goes into a catalogue, which adds the weights up as
// it is built.
std::shared_ptr<Prefab> weighted(float chance) {
    auto prefab = makeRoomTemplate({0, 0});
    prefab->editableRoot().getComponent<OneBlockRoom>()->chance = chance;
    return prefab;
}

TEST(RoomsLIb, PicksByRunningWeight) {
    LevelScene level;
    const auto a = weighted(1.0f), b = weighted(0.0f), c = weighted(3.0f);
    auto& lib = leveltest::addCatalogue(level.scene, "Weighted", {a, b, c});
    EXPECT_FLOAT_EQ(lib.roomsMaxChances[0][0], 4.0f);
    const struct {
        float draw;
        // The running sums are 1, 1 and 4. A draw takes the first room whose sum is not below it,
        // so 1.0 still gives a and 1.5 gives c; b, with weight 0, adds nothing to the sum and a is
        // met before it.
        const SceneObject* pick;
    } cases[] = {{0.0f, &a->root()}, {1.0f, &a->root()}, {1.5f, &c->root()}, {4.0f, &c->root()}};
    for (const auto& k : cases) EXPECT_EQ(lib.roomAtDraw(0, 0, k.draw), k.pick) << k.draw;

    EXPECT_EQ(lib.roomAtDraw(1, 0, 0.0f), nullptr) << "an empty slot";
    Random::initState(5);
    const RandomState before = Random::state();
    EXPECT_EQ(lib.GetRandomRoom(2, 3), nullptr);
    Random::setState(before);
    // One throwaway draw from the saved state gives the state a pick must leave behind, which
    // counts the draws without looking at their values.
    Random::Range(0.0f, 0.0f);
    const RandomState afterOneDraw = Random::state();
    Random::setState(before);
    lib.GetRandomRoom(0, 0);
    EXPECT_EQ(Random::state(), afterOneDraw) << "exactly one draw, also for an empty slot";

    // An index outside the catalogue's five types and five biomes throws; a null result is kept
    // for a valid slot that has no rooms.
    EXPECT_THROW(lib.GetRandomRoom(5, 0), IndexError);
    EXPECT_THROW(lib.GetRandomRoom(0, 5), IndexError);
    EXPECT_THROW(lib.GetRandomRoom(-1, 0), IndexError);
}

// A catalogue reads the copy plans of its rooms (and their loose items) while it
// loads, so that the first level placed does not; they go with their prefabs.
TEST(RoomsLIb, ReadsItsRoomsCopyPlansAsItLoads) {
    // Counted from what is already held, since templates that other tests share may have plans
    // too.
    const size_t before = componentsHeldByCopyPlans();
    size_t loaded = 0;
    {
        LevelScene level;
        leveltest::addCatalogue(level.scene, "Loaded", {makeRoomTemplate({0, 0})});
        loaded = componentsHeldByCopyPlans();
        EXPECT_GT(loaded, before);
    }
    // Only a drop is asked for, not a return to the first count, because plans of prefabs that
    // outlive the block may stay.
    EXPECT_LT(componentsHeldByCopyPlans(), loaded) << "the room's plan went with its prefab";
}

TEST(RoomsLIb, RefusesBadTemplatesNamingThem) {
    LevelScene level;
    auto bad = makeRoomTemplate({1, 0});
    bad->editableRoot().name = "Broken corner";
    bad->editableRoot().getComponent<WayPoints>()->connectingPointsInfo = "1:0"; // one door for a corner
    auto good = makeRoomTemplate({1, 0});
    // The capture has to exist before the catalogue is built, as that is when a refusal is logged.
    LogCapture log;
    auto& lib = leveltest::addCatalogue(level.scene, "Mixed", {bad, good});
    EXPECT_EQ(lib.refusedCount, 1);
    ASSERT_EQ(lib.roomsSorted[1][0].size(), 1u);
    // The bad template was handed in first, yet the good one stands at index 0: a refusal leaves
    // no gap in the slot.
    EXPECT_EQ(&lib.roomsSorted[1][0][0]->object(), &good->root());
    EXPECT_TRUE(log.contains("\"Broken corner\"")) << "the log names the template";
}

TEST(RoomTemplateCheck, FindsEachKindOfBadData) {
    const struct {
        const char* what;
        RoomSpec spec;
        void (*spoil)(SceneObject& root);
        const char* message;
    } cases[] = {
        {"type outside the catalogue",
         {0, 0},
         [](SceneObject& r) { r.getComponent<OneBlockRoom>()->type = 7; },
         "type 7"},
        {"biome outside the catalogue",
         {0, 0},
         [](SceneObject& r) { r.getComponent<OneBlockRoom>()->biomID = 5; },
         "biomID 5"},
        {"negative weight", {0, 0}, [](SceneObject& r) { r.getComponent<OneBlockRoom>()->chance = -1.0f; }, "chance"},
        {"exits against type", {2, 0}, [](SceneObject& r) { r.getComponent<OneBlockRoom>()->type = 1; }, "Room 2.0"},
        {"spots and ids differ",
         {0, 0},
         [](SceneObject& r) { r.getComponentInChildren<storageItemsGenerator>(true)->spawnIds.push_back(0); },
         "spawnIds"},
        {"spots without items",
         {0, 0},
         [](SceneObject& r) { r.getComponentInChildren<storageItemsGenerator>(true)->items.clear(); },
         "no items"},
        {"fewer ids than items",
         {3, 0, 0, true},
         [](SceneObject& r) { r.getComponent<GateRoomScr>()->oneDirIds.clear(); },
         "gate side 1 has 1 items but 0 ids"},
        {"more controllers than fuses",
         {3, 0, 0, true},
         [](SceneObject& r) { r.getComponent<GateRoomScr>()->twoDirItems.clear(); },
         "its own fuses cannot open it"},
        {"gates without controllers",
         {4, 0, 0, true},
         [](SceneObject& r) {
             // Items and controllers are cleared together, which leaves gates with nothing on that
             // side to open them.
             r.getComponent<GateRoomScr>()->threeDirItems.clear();
             r.getComponent<GateRoomScr>()->threeDirControllers.clear();
         },
         "can never open"},
    };
    for (const auto& c : cases) {
        // A new template for each case, so that the damage of one does not reach the next.
        auto prefab = makeRoomTemplate(c.spec);
        // The template has to pass before it is spoilt, or the message looked for below might not
        // come from the spoiling.
        EXPECT_TRUE(checkRoomTemplate(prefab->root(), 5, 5).empty()) << c.what << ": the unspoilt template";
        c.spoil(prefab->editableRoot());
        const auto problems = checkRoomTemplate(prefab->root(), 5, 5);
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        // The message is searched in all problems joined together, because one change to the data
        // may break several rules at once.
        EXPECT_NE(all.find(c.message), std::string::npos) << c.what << ":\n" << all;
        EXPECT_NE(all.find("room template \"" + prefab->root().name + "\""), std::string::npos) << c.what;
    }
}

TEST(RoomKit, EveryKitTemplatePassesTheCheck) {
    const auto& kit = leveltest::RoomKit::get();
    for (const auto* list : {&kit.rooms, &kit.gateRooms, &kit.elevatorRooms}) {
        // Compared with an empty list rather than tested with empty(), so that a failure prints
        // the problems themselves.
        for (const auto& t : *list) EXPECT_EQ(checkRoomTemplate(t->root(), 5, 5), std::vector<std::string>{});
    }
}

} // namespace
} // namespace deeper
