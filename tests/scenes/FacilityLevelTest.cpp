#include "LevelChecks.h"

#include "app/Registration.h"
#include "level/LevelSolver.h"
#include "level/mapGenerator.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/SceneFile.h"
#include "platform/math/Random.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace deeper {
namespace {

using leveltest::levelProblems;

// The level scene as the game ships it: the facility's own room, gate and
// elevator templates, its door, its camera and monster figures. Every level is made
// in a freshly loaded scene, as the game reloads the scene for each level.
class FacilityLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
        Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
        Layers::useForDataFiles();
        registerAllTypes();
    }

    void TearDown() override {
        mapGenerator::difficulty = 0;
        Scene::setActive(nullptr);
    }

    // Makes the level of the given seed and size; returns what it broke.
    std::string generate(uint32_t seed, int difficulty) {
        Scene::setActive(nullptr);
        scene_ = loadSceneFile("scenes/level.json");
        Scene::setActive(scene_.get());
        gen_ = scene_->find("Map")->getComponent<mapGenerator>();
        if (!gen_) return "the level scene has no generator";
        gen_->GenNewMap = false; // the test makes the level itself
        scene_->runStarts();
        mapGenerator::difficulty = difficulty;
        Random::initState(seed);
        LogCapture log;
        gen_->GenMap();
        return levelProblems(*gen_, log);
    }

    PhysicsWorld physics_;
    std::unique_ptr<Scene> scene_;
    mapGenerator* gen_ = nullptr;
};

// One size per test, so that the sizes run side by side.
class FacilitySizes : public FacilityLevels, public ::testing::WithParamInterface<int> {};

TEST_P(FacilitySizes, GiveSoundLevelsThatCanBeFinished) {
    const int difficulty = GetParam();
    const uint32_t seeds = difficulty < 4 ? 5 : difficulty < 8 ? 3 : 2;
    int solvable = 0;
    std::string firstStuck;
    for (uint32_t i = 1; i <= seeds; ++i) {
        const uint32_t seed = i * 104729u + static_cast<uint32_t>(difficulty);
        EXPECT_EQ(generate(seed, difficulty), "") << "seed " << seed;
        EXPECT_EQ(gen_->mapSize, std::min(10 + 2 * difficulty, 30));
        const auto result = LevelSolver::solve(*gen_);
        solvable += result.solvable;
        if (!result.solvable && firstStuck.empty()) firstStuck = "seed " + std::to_string(seed) + ": " + result.stuck;
    }
    std::printf("level %d: %d of %u facility levels can be finished\n", difficulty, solvable, seeds);
    RecordProperty("solvable", solvable);
    RecordProperty("levels", static_cast<int>(seeds));
    EXPECT_EQ(solvable, static_cast<int>(seeds)) << firstStuck;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FacilitySizes, ::testing::Range(0, 11));

TEST_F(FacilityLevels, TheCameraStartsInTheStartRoomAndTheMonstersFarAway) {
    ASSERT_EQ(generate(2024, 2), "");
    ASSERT_TRUE(gen_->player);
    const IVec2 start = gen_->positionToCell(gen_->player->transform().position());
    EXPECT_EQ(start, (IVec2{gen_->startCell->X, gen_->startCell->Y}));
    EXPECT_EQ(gen_->player->tag, "entity") << "the doors must open for the camera";
    EXPECT_EQ(gen_->player->name, "Player") << "the doors and the elevator know the player by its name";
    for (const auto& m : gen_->monster) {
        ASSERT_TRUE(m);
        const IVec2 c = gen_->positionToCell(m->transform().position());
        const mapGenerator::cell* in = gen_->cellAt(c.x, c.y);
        ASSERT_NE(in, nullptr);
        EXPECT_NE(std::find(gen_->farList.begin(), gen_->farList.end(), in), gen_->farList.end());
    }
}

// A process that builds level after level in one scene (the seed sweep, a
// generation tried again after a failure) must end each level where the last one
// ended: one player, the level's own monsters, and nothing kept of the levels
// before, not even the slots of behaviours that never started.
TEST_F(FacilityLevels, ALevelBuiltAgainInTheSameSceneLeavesNothingOfTheLastBehind) {
    ASSERT_EQ(generate(77, 3), "");
    struct Left {
        size_t objects;
        size_t handles; // live objects, but those the copy plans hold
        size_t colliders;
        size_t waitingStarts;
    };
    std::vector<Left> afterEach;
    for (int level = 0; level < 5; ++level) {
        mapGenerator::difficulty = level % 3 + 2;
        Random::initState(9000u + static_cast<uint32_t>(level));
        LogCapture log;
        gen_->GenMap();
        scene_->flushDestroys();
        EXPECT_EQ(log.errorCount(), 0) << "level " << level;
        const auto& roots = scene_->roots();
        const auto players =
            std::count_if(roots.begin(), roots.end(), [](const SceneObject* o) { return o->name == "Player"; });
        EXPECT_EQ(players, 1) << "level " << level;
        for (const Ref<SceneObject>& m : gen_->monster) {
            ASSERT_TRUE(m) << "level " << level;
            EXPECT_NE(m->name.find("(Clone)"), std::string::npos) << "a monster is a copy of its template";
            EXPECT_EQ(m->name.find("(Clone)(Clone)"), std::string::npos)
                << "a monster is copied from its template, not from the last level's copy";
        }
        gen_->deleteOldLevel();
        scene_->flushDestroys();
        afterEach.push_back({scene_->objectCount(), liveHandleCount() - componentsHeldByCopyPlans(),
                             physics_.colliderCount(), scene_->pendingStartCount()});
    }
    for (size_t i = 1; i < afterEach.size(); ++i) {
        EXPECT_EQ(afterEach[i].objects, afterEach[0].objects) << "after level " << i;
        EXPECT_EQ(afterEach[i].handles, afterEach[0].handles) << "after level " << i;
        EXPECT_EQ(afterEach[i].colliders, afterEach[0].colliders) << "after level " << i;
        EXPECT_EQ(afterEach[i].waitingStarts, afterEach[0].waitingStarts) << "after level " << i;
    }
}

} // namespace
} // namespace deeper
