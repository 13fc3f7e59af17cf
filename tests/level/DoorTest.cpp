/*
 * Tests how automatic doors move, block and recolour, and how doors and the player's cell decide
 * which rooms are shown. DoorGrid supplies a 3 x 3 grid of hidden rooms, and each test adds the
 * doors it needs. Instead of moving bodies through doorways, the tests write a door's entity count
 * and playerHere flag directly, run frames, then read the leaf's position and the rooms' active
 * flags. The player's cell is likewise written by hand until a test gives the generator a player
 * object.
 */
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/AutomaticDoorScr.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using leveltest::LevelScene;
using leveltest::runFrames;
using cell = mapGenerator::cell;

// A 3 x 3 grid with a plain room object in every cell (all hidden) and doors made
// on demand between two cells.
struct DoorGrid {
    // Rooms start inactive, so a room that a test finds shown was switched on during that test.
    DoorGrid() {
        level.gen->createGrid(3);
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                SceneObject& room = level.scene.create("Room " + std::to_string(x) + "," + std::to_string(y));
                room.setActive(false);
                level.gen->cellAt(x, y)->connectedRoom = room;
            }
        }
    }

    // Builds a door with a leaf and a light and enters it in the door lists of both cells it
    // joins, so it can be found from either side. Both cells must lie in the grid. With manageTime
    // 0.5 a full opening takes about 25 steps of 0.02 s. The fields are filled in before any frame
    // runs.
    AutomaticDoorScr& door(int fx, int fy, int sx, int sy) {
        SceneObject& d = level.scene.create("Door");
        auto& scr = d.addComponent<AutomaticDoorScr>();
        scr.door = &level.scene.create("Leaf", &d);
        scr.manageTime = 0.5f;
        scr.firstX = fx;
        scr.firstY = fy;
        scr.secondX = sx;
        scr.secondY = sy;
        auto& light = level.scene.create("Light", &d).addComponent<MeshRenderer>();
        light.setSharedMaterial(std::make_shared<Material>("door light"));
        scr.doorRend = &light;
        level.gen->cellAt(fx, fy)->doors.emplace_back(&scr);
        level.gen->cellAt(sx, sy)->doors.emplace_back(&scr);
        return scr;
    }

    bool shown(int x, int y) const { return level.gen->cellAt(x, y)->connectedRoom->activeSelf(); }
    // Writes the generator's cell directly; the value stays put in tests that give the generator
    // no player object.
    void playerAt(int x, int y) {
        level.gen->posX = x;
        level.gen->posY = y;
    }

    LevelScene level;
};

float leafZ(const AutomaticDoorScr& d) { return d.door->transform().localPosition().z; }

// Runs a frame before each check, so the smallest result is 1 even if the condition already held.
// Gives -1 when the limit runs out.
int framesUntil(Scene& scene, const std::function<bool()>& done, int limit = 500) {
    for (int i = 1; i <= limit; ++i) {
        runFrames(scene, 1);
        if (done()) return i;
    }
    return -1;
}

TEST(AutomaticDoor, OpensWhileEntitiesStandInItAndReversesMidWay) {
    DoorGrid grid;
    auto& d = grid.door(0, 0, 0, 1);
    grid.playerAt(2, 2);
    d.entities = 2; // two monsters
    // The exact float comparison relies on the leaf stopping precisely at kOpenTravel rather than
    // near it.
    const int toOpen = framesUntil(grid.level.scene, [&] { return leafZ(d) == AutomaticDoorScr::kOpenTravel; });
    EXPECT_GT(toOpen, 20);
    EXPECT_LT(toOpen, 30) << "0.5 s at 0.02 s per step";
    EXPECT_TRUE(d.open);
    d.entities = 1;
    runFrames(grid.level.scene, 30);
    EXPECT_EQ(leafZ(d), AutomaticDoorScr::kOpenTravel) << "one entity is still inside";

    d.entities = 0;
    // Ten of about 25 steps leave the leaf part of the way, which is what the reversal below
    // needs.
    runFrames(grid.level.scene, 10);
    const float halfShut = leafZ(d);
    EXPECT_GT(halfShut, 0.2f);
    EXPECT_LT(halfShut, 1.2f);
    d.entities = 1;
    runFrames(grid.level.scene, 2);
    EXPECT_GT(leafZ(d), halfShut) << "reopens from where it was";
    const int back = framesUntil(grid.level.scene, [&] { return leafZ(d) == AutomaticDoorScr::kOpenTravel; });
    // Reopening has to cover only the part that was closed: if toOpen is 25, the limit is 12 + 3 =
    // 15 frames, well short of a full opening.
    EXPECT_LT(back, toOpen / 2 + 3);
    EXPECT_FALSE(grid.shown(0, 0)) << "monsters far from the player show no rooms";
    EXPECT_FALSE(grid.shown(0, 1));
}

TEST(AutomaticDoor, ABlockClosesItAndKeepsItShutThenItReopens) {
    DoorGrid grid;
    auto& d = grid.door(0, 0, 1, 0);
    d.entities = 1;
    runFrames(grid.level.scene, 40);
    ASSERT_EQ(leafZ(d), AutomaticDoorScr::kOpenTravel);
    ASSERT_TRUE(d.mat);
    EXPECT_EQ(d.mat->name, "door light (Instance)") << "the door's own copy";

    // A block of 1 s lasts about 50 steps of 0.02 s. The 40 frames below end inside it, with time
    // enough for the leaf to shut, and the 15 after them pass its end at 55. The colour and the
    // open flag change within the call itself, before any frame.
    d.BlockDoor(1.0f);
    EXPECT_EQ(d.mat->getColor("_EmissionColor"), Colors::red);
    EXPECT_FALSE(d.open);
    runFrames(grid.level.scene, 40);
    EXPECT_EQ(leafZ(d), 0.0f) << "shut although an entity is inside";
    d.emission(false);
    EXPECT_EQ(d.mat->getColor("_EmissionColor"), Colors::white);
    EXPECT_TRUE(d.blocked) << "the colour is only the colour";
    runFrames(grid.level.scene, 15);
    EXPECT_FALSE(d.blocked);
    EXPECT_EQ(d.mat->getColor("_EmissionColor"), Colors::white);
    runFrames(grid.level.scene, 2);
    EXPECT_TRUE(d.open) << "the entity still inside opens it again";
    // With the block over, emission(true) gives green, where BlockDoor gave red.
    d.emission(true);
    EXPECT_EQ(d.mat->getColor("_EmissionColor"), Colors::green);
}

TEST(RoomActivation, DoorsShowAndHideTheRoomsAroundThePlayer) {
    DoorGrid grid;
    auto& d = grid.door(1, 1, 1, 2);
    grid.playerAt(1, 1);
    // The player's own room is switched on by hand, since playerAt() changes only the two indices.
    grid.level.gen->cellAt(1, 1)->enabl(true);
    d.entities = 1;
    d.playerHere = true; // the player walked into the doorway
    runFrames(grid.level.scene, 1);
    EXPECT_TRUE(grid.shown(1, 2));
    EXPECT_TRUE(grid.level.gen->cellAt(1, 2)->playerHere);

    // Stepping through and back: the door closes behind a player in (1, 1).
    d.entities = 0;
    runFrames(grid.level.scene, 1);
    EXPECT_FALSE(grid.level.gen->cellAt(1, 2)->playerHere) << "cleared when the door starts to close";
    // The far room is checked after the leaf has fully shut; the frame before this covered just
    // the start of closing, when the cell's flag is cleared.
    runFrames(grid.level.scene, 40);
    EXPECT_EQ(leafZ(d), 0.0f);
    EXPECT_FALSE(grid.shown(1, 2)) << "the room the player is not in";
    EXPECT_TRUE(grid.shown(1, 1)) << "the player's own room";

    // A room protected by playerHere stays.
    d.entities = 1;
    runFrames(grid.level.scene, 40);
    // Set by hand once the door is open. The player's indices still say (1, 1), so it is this flag
    // that keeps (1, 2) shown when the door shuts.
    grid.level.gen->cellAt(1, 2)->playerHere = true;
    d.entities = 0;
    runFrames(grid.level.scene, 40);
    EXPECT_TRUE(grid.shown(1, 2));
}

TEST(RoomActivation, EnteringACellShowsTheRoomsBehindItsOpenDoorsOnce) {
    DoorGrid grid;
    auto& north = grid.door(1, 1, 1, 2);
    auto& east = grid.door(1, 1, 2, 1);
    auto& west = grid.door(0, 1, 1, 1);
    north.entities = 1;
    east.entities = 1;
    // Starts the player in another cell, so that arriving in (1, 1) below counts as a change of
    // cell. The doors open here for entities alone, which shows no rooms.
    grid.playerAt(2, 2);
    runFrames(grid.level.scene, 40);
    ASSERT_TRUE(north.open && east.open && !west.open);
    EXPECT_FALSE(grid.shown(1, 2));

    SceneObject& player = grid.level.scene.create("Player");
    player.transform().setPosition(Vec3{10.0f, 0.0f, 10.0f});
    // From here the generator works out posX and posY from this object's x and z, replacing the
    // values set by playerAt().
    grid.level.gen->player = player;
    runFrames(grid.level.scene, 1);
    EXPECT_EQ(grid.level.gen->posX, 1);
    EXPECT_EQ(grid.level.gen->posY, 1);
    EXPECT_TRUE(grid.shown(1, 2));
    EXPECT_TRUE(grid.shown(2, 1));
    EXPECT_FALSE(grid.shown(0, 1)) << "behind a closed door";

    // Hidden by hand: if the doors were walked every frame, the open east door would show this
    // room again.
    grid.level.gen->cellAt(2, 1)->enabl(false);
    runFrames(grid.level.scene, 5);
    EXPECT_FALSE(grid.shown(2, 1)) << "standing still does not walk the doors again";

    // Indices may leave the grid without an error. The value agrees with (x + 5) / 10 cut toward
    // zero: -35 / 10 = -3.5 becomes -3.
    player.transform().setPosition(Vec3{-40.0f, 0.0f, 10.0f}); // fell out of the level
    runFrames(grid.level.scene, 1);
    EXPECT_EQ(grid.level.gen->posX, -3);
}

TEST(RoomActivation, SetEnableAndRoomLookupsStayInsideTheGrid) {
    DoorGrid grid;
    grid.level.gen->setEnable(1, 2, true);
    EXPECT_TRUE(grid.shown(1, 2));
    // One step past each of the four edges; such calls are ignored rather than throwing, unlike
    // the room lookup below.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        EXPECT_NO_THROW(grid.level.gen->setEnable(x, y, true)) << x << "," << y;
    }
    // Both coordinates sit at the limits of cell 1, which runs from 5 up to 15 around its centre
    // at 10. The second index comes from z, not from the height 3.
    EXPECT_EQ(&grid.level.gen->getRoomTransform(Vec3{14.9f, 3.0f, 5.0f}),
              &grid.level.gen->cellAt(1, 1)->connectedRoom->transform());
    EXPECT_THROW(grid.level.gen->getRoomTransform(Vec3{100.0f, 0.0f, 0.0f}), GameError);

    SceneObject& entity = grid.level.scene.create("Walker");
    entity.transform().setPosition(Vec3{10.0f, 0.0f, 10.0f});
    // Shown first, so that the last check proves optimiseRendering() hides a diagonal room and
    // does not merely leave it alone. The entity's own cell and its four side neighbours must be
    // shown.
    grid.level.gen->cellAt(0, 0)->enabl(true);
    grid.level.gen->optimiseRendering(&entity);
    EXPECT_TRUE(grid.shown(1, 1) && grid.shown(1, 2) && grid.shown(0, 1) && grid.shown(2, 1) && grid.shown(1, 0));
    EXPECT_FALSE(grid.shown(0, 0)) << "diagonal";
}

} // namespace
} // namespace deeper
