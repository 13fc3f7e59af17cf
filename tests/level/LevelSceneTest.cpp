/*
 * Generates whole levels in a scene and tests the result as a player would meet it: rooms, map
 * ids, player and monsters, minimap and solvability. Each test builds a Level, whose constructor
 * runs the generator, and then reads the cells and objects the generator left behind. Levels
 * depend on the static difficulty and the global random state, so both are set right before
 * generation. Tests that need a special layout try seeds in turn until one fits.
 */
#include "LevelChecks.h"
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/GateRoomScr.h"
#include "level/LevelSolver.h"
#include "level/OneBlockRoom.h"
#include "level/controllerScr.h"
#include "level/elevator.h"
#include "navigation/WayPoints.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

namespace deeper {
namespace {

using leveltest::LevelScene;
using cell = mapGenerator::cell;
using leveltest::levelProblems;

// A generated level with a player template.
struct Level {
    // The player template, minimap material, difficulty and seed must all be in place before
    // GenMap runs. Difficulty is static and shared by all generators, so it goes back to 0
    // afterwards and does not leak into the next test.
    Level(uint32_t seed, int difficulty) {
        playerTemplate = &scene().create("Player", scene().find("Templates"));
        level.gen->player = playerTemplate;
        level.gen->miniMap.setShared(std::make_shared<Material>("minimap"));
        mapGenerator::difficulty = difficulty;
        Random::initState(seed);
        level.gen->GenMap();
        mapGenerator::difficulty = 0;
    }
    Scene& scene() { return level.scene; }
    LevelScene level;
    // As a member it is constructed before the constructor body, so it already exists when GenMap
    // runs.
    LogCapture log;
    SceneObject* playerTemplate = nullptr;
};

TEST(LevelScene, EverySizeGivesSoundSolvableLevels) {
    int levels = 0;
    int solvable = 0;
    std::string firstStuck;
    for (int difficulty = 0; difficulty <= 10; ++difficulty) {
        // Larger levels get fewer seeds: 6 difficulties with 8 seeds and 5 with 3 make 63 levels.
        const uint32_t seeds = difficulty < 6 ? 8 : 3;
        for (uint32_t seed = 1; seed <= seeds; ++seed) {
            // The factor keeps the seeds of all pairs apart, as difficulty stays far below 7919:
            // seed 2 at difficulty 3 gives 15841.
            Level l(seed * 7919u + static_cast<uint32_t>(difficulty), difficulty);
            EXPECT_EQ(l.level.gen->mapSize, std::min(10 + 2 * difficulty, 30));
            EXPECT_EQ(levelProblems(*l.level.gen, l.log), "") << "seed " << seed << ", level " << difficulty;
            const auto result = LevelSolver::solve(*l.level.gen);
            ++levels;
            solvable += result.solvable;
            // Only the first stuck level is described. Solvability is judged after the loops, so
            // every level is still tried and the tally printed.
            if (!result.solvable && firstStuck.empty()) firstStuck = result.stuck;
        }
    }
    std::printf("solvable levels: %d of %d\n", solvable, levels);
    RecordProperty("solvable", solvable);
    RecordProperty("levels", levels);
    EXPECT_EQ(solvable, levels) << firstStuck;
}

TEST(LevelScene, MapIdsPutTheElevatorAfterTheRoomsAndTheGatesLast) {
    Level l(11, 4);
    const mapGenerator& gen = *l.level.gen;
    const size_t gates = gen.gateList.size();
    ASSERT_GT(gates, 0u);
    // Ids follow the order of roomsField: ordinary rooms, the elevator, then the gates in gateList
    // order. With 40 rooms and 5 gates the elevator has id 34 and the gates 35 to 39.
    const size_t ordinary = gen.roomsField.size() - 1 - gates;
    EXPECT_EQ(gen.roomsField[ordinary], gen.elevatorCell);
    for (size_t i = 0; i < gates; ++i) EXPECT_EQ(gen.roomsField[ordinary + 1 + i], gen.gateList[i]);
    EXPECT_EQ(gen.elevatorCell->navigationPoints->mapID, static_cast<int32_t>(ordinary));
}

TEST(LevelScene, ThePlayerAndTheMonstersStandInTheirRooms) {
    Level l(5, 3);
    const mapGenerator& gen = *l.level.gen;
    // The generator must have put another object in place of the template it was given.
    ASSERT_NE(gen.player.get(), l.playerTemplate);
    const IVec2 start = gen.positionToCell(gen.player->transform().position());
    EXPECT_EQ(start, (IVec2{gen.startCell->X, gen.startCell->Y}));
    EXPECT_EQ(gen.player->transform().parent(), nullptr);
    // Positions are turned back into cells, so this also checks that positionToCell agrees with
    // where the rooms were placed.
    for (const auto& m : gen.monster) {
        const IVec2 c = gen.positionToCell(m->transform().position());
        const cell* in = gen.cellAt(c.x, c.y);
        ASSERT_NE(in, nullptr);
        EXPECT_NE(std::find(gen.farList.begin(), gen.farList.end(), in), gen.farList.end()) << "a far cell";
    }
}

TEST(LevelScene, TheMinimapDrawsRoomsGatesAndConnections) {
    // The side is 4 * mapSize + 7 pixels: size 10 gives 47 and size 30 gives 127.
    for (auto [difficulty, side] : {std::pair{0, 47}, {10, 127}}) {
        Level l(3, difficulty);
        const mapGenerator& gen = *l.level.gen;
        ASSERT_TRUE(gen.miniMapTexture);
        const Texture& tex = *gen.miniMapTexture;
        EXPECT_EQ(tex.width(), side);
        EXPECT_EQ(tex.height(), side);
        EXPECT_EQ(tex.filter, Texture::Filter::Point);
        EXPECT_EQ(gen.miniMap->mainTexture, gen.miniMapTexture);
        const int n = gen.mapSize;
        for (const cell* c : gen.roomsField) {
            // Cells lie four pixels apart. Texture y falls as Y grows: with n = 10, row 0 is at 44
            // and row 9 at 8.
            const int cx = 4 * c->X + 5;
            const int cy = 4 * n + 4 - 4 * c->Y;
            EXPECT_EQ(tex.getPixel(cx - 1, cy + 1), Colors::black);
            EXPECT_EQ(tex.getPixel(cx, cy), c->freeNum == -2 ? Colors::red : Colors::white);
            // The midpoint lies two pixels from either centre: X 2 and X 3 have centres 13 and 17,
            // which meet at 15.
            for (const cell* other : c->connections) {
                // The gap pixel between two connected cells, drawn by both.
                const int gx = (cx + 4 * other->X + 5) / 2;
                const int gy = (cy + 4 * n + 4 - 4 * other->Y) / 2;
                EXPECT_EQ(tex.getPixel(gx, gy), Colors::black);
            }
        }
        if (const cell* corner = gen.cellAt(0, 0); corner && corner->connectedRoom) {
            EXPECT_EQ(tex.getPixel(5, 4 * n + 4), corner->freeNum == -2 ? Colors::red : Colors::white);
        }
    }
}

TEST(LevelScene, OneSeedGivesOneLevel) {
    // Writes room names, rotations and the names and positions of objects two levels below each
    // room into one string. Each call builds and drops its own Level, so equal strings mean the
    // seed alone decides these.
    auto fingerprint = [](uint32_t seed) {
        Level l(seed, 2);
        std::ostringstream out;
        for (const cell* c : l.level.gen->roomsField) {
            out << c->connectedRoom->name << c->rotation;
            for (const Transform* t : c->connectedRoom->transform().children()) {
                for (const Transform* item : t->children()) {
                    const Vec3 p = item->position();
                    out << item->object().name << p.x << ',' << p.y << ',' << p.z << ';';
                }
            }
        }
        return out.str();
    };
    EXPECT_EQ(fingerprint(42), fingerprint(42));
    EXPECT_NE(fingerprint(42), fingerprint(43));
}

TEST(LevelSolver, ALevelWhoseFusesAreGoneCannotBeFinished) {
    for (uint32_t seed = 1; seed < 200; ++seed) {
        Level l(seed, 3);
        mapGenerator& gen = *l.level.gen;
        // Wants a start outside the gates and an elevator outside the start's group, so the way
        // there leads through a gate.
        if (gen.startCell->freeNum == -2 || gen.elevatorCell->spaceGroup == gen.startCell->spaceGroup) continue;
        // Solvable beforehand, so the failure after the removal comes from the missing fuses.
        ASSERT_TRUE(LevelSolver::solve(gen).solvable);
        // Lose every fuse and every box fitted at generation.
        std::vector<SceneObject*> fuses;
        // A std::function is needed because the lambda calls itself by name. Fuses are only
        // collected here and destroyed after the walk, so no child list changes while it is being
        // iterated.
        std::function<void(const Transform&)> collect = [&](const Transform& t) {
            for (Transform* child : t.children()) {
                if (child->object().name == "fuze(Clone)") fuses.push_back(&child->object());
                collect(*child);
            }
        };
        for (const cell* c : gen.roomsField) {
            collect(c->connectedRoom->transform());
            if (auto* gate = c->connectedRoom->getComponent<GateRoomScr>()) {
                for (int side = 0; side < 4; ++side) {
                    // Boxes fitted at generation would open a side without a fuse, so they are
                    // cleared as well.
                    for (const auto& k : gate->controllersOf(side)) k->activated = false;
                }
            }
        }
        for (SceneObject* f : fuses) l.scene().destroyImmediate(*f);
        const auto result = LevelSolver::solve(gen);
        EXPECT_FALSE(result.solvable);
        EXPECT_NE(result.stuck.find("0 fuses in hand"), std::string::npos) << result.stuck;
        // One fitting seed is enough; running out of seeds fails the test, as nothing would have
        // been checked.
        return;
    }
    FAIL() << "no level with the elevator behind a gate";
}

TEST(LevelScene, AStartInAGateRoomLeavesThePlayerAWayOut) {
    // Hunt for a seed whose start cell became a gate cell.
    for (uint32_t seed = 1; seed < 400; ++seed) {
        Level l(seed, 1);
        if (l.level.gen->startCell->freeNum != -2) continue;
        EXPECT_TRUE(l.level.gen->startCell->connectedRoom->getComponent<GateRoomScr>());
        EXPECT_TRUE(LevelSolver::solve(*l.level.gen).solvable) << "seed " << seed;
        return;
    }
    // A start in a gate room depends on the seeds, so finding none skips the test and does not
    // fail it.
    GTEST_SKIP() << "no seed started in a gate room";
}

} // namespace
} // namespace deeper
