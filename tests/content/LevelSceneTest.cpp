#include "ContentSupport.h"

#include "level/AutomaticDoorScr.h"
#include "level/RoomsLIb.h"
#include "level/mapGenerator.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneFile.h"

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

} // namespace
} // namespace deeper::content
