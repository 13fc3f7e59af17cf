/*
 * Checks the level scene file against the catalogues and against the layout code that works
 * without a scene. The first test follows the references of the Map object's generator. The second
 * runs that generator and layOutLevel with equal seeds and compares their layout hashes, so both
 * must draw random numbers in step.
 */
#include "ContentSupport.h"

#include "level/AutomaticDoorScr.h"
#include "level/LevelMapPrinter.h"
#include "level/RoomsLIb.h"
#include "level/mapGenerator.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneFile.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

namespace deeper::content {
namespace {

TEST(LevelScene, TheMapNamesTheDoorAndTheThreeCataloguesOfEveryTemplate) {
    prepareContent();
    const std::unique_ptr<Scene> scene = loadSceneFile("scenes/level.json");
    SceneObject* map = scene->find("Map");
    ASSERT_NE(map, nullptr);
    const auto* gen = map->getComponent<mapGenerator>();
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->GenNewMap);
    ASSERT_TRUE(gen->door);
    EXPECT_NE(gen->door->getComponent<AutomaticDoorScr>(), nullptr);
    // The door is an object within the scene that serves as a template, so it has to be inactive
    // there.
    EXPECT_FALSE(gen->door->activeInHierarchy()) << "the door template must not take part in the level itself";
    const struct {
        const RoomsLIb* lib;
        const char* catalogue;
    } libs[] = {{gen->roomLib.get(), "prefabs/rooms/catalogue_rooms.json"},
                {gen->gateRoomsLib.get(), "prefabs/rooms/catalogue_gates.json"},
                {gen->elevatorsLib.get(), "prefabs/rooms/catalogue_elevators.json"}};
    for (const auto& l : libs) {
        ASSERT_NE(l.lib, nullptr) << l.catalogue;
        EXPECT_EQ(l.lib->rooms.size(), cataloguePaths(l.catalogue).size()) << l.catalogue;
    }
}

TEST(LevelScene, ThePrintedMapIsTheLayoutTheGameBuilds) {
    // `deeper --map` reads the level scene's generator numbers without building the
    // scene; a bug report quoting its map must describe the level the game made.
    prepareContent();
    const std::unique_ptr<Scene> game = loadSceneFile("scenes/level.json");
    auto* gameGen = game->find("Map")->getComponent<mapGenerator>();
    ASSERT_NE(gameGen, nullptr);
    // Kept aside so that each of the nine layouts starts from the same list, whatever the run
    // before left in it.
    const std::vector<Ref<SceneObject>> templates = gameGen->monster;
    for (int level : {0, 4, 10}) {
        const LayoutSettings printed = levelLayoutSettings(level);
        for (uint32_t seed : {1u, 7u, 2024u}) {
            mapGenerator::difficulty = level;
            gameGen->monster = templates; // a new level scene's templates
            // The generator draws from the global Random and layOutLevel from its own source. Both
            // are seeded afresh for each pair, so no draw of an earlier layout can shift a later
            // one.
            Random::initState(seed);
            gameGen->GenLayout();
            RandomSource random(seed);
            EXPECT_EQ(gameGen->layoutHash(), layOutLevel(printed, random).layoutHash())
                << "seed " << seed << ", level " << level;
        }
    }
    // difficulty is static and would otherwise stay at 10 for later tests in the same program.
    mapGenerator::difficulty = 0;
}

} // namespace
} // namespace deeper::content
