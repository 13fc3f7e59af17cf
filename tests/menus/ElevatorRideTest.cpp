#include "GameFlowFixture.h"

#include "level/elevator.h"
#include "level/mapGenerator.h"
#include "menus/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneManager.h"
#include "player/testPlayer.h"

namespace deeper::test {
namespace {

using ElevatorRide = GameFlowTest;

// The room holding a component: the child of Map above it.
SceneObject& roomOf(Component& component) {
    Transform* t = &component.transform();
    while (t->parent() && t->parent()->object().name != "Map") t = t->parent();
    return t->object();
}

TEST_F(ElevatorRide, GoingDownWithThePlayerInsideLeadsThroughTheLoadingScreenIntoALargerLevel) {
    Prefs::SetInt("firstTime", 1);
    Random::initState(3);
    SceneLoader::CurrentSceneId = 2; // the level came through the loading screen
    startIn(2);
    frames(3);
    const int firstSize = mapGenerator::generator->mapSize;
    testPlayer::score = 70;

    std::vector<elevator*> lifts = SceneManager::activeScene()->find("Map")->getComponentsInChildren<elevator>(true);
    ASSERT_EQ(lifts.size(), 1u) << "one elevator per level";
    elevator& lift = *lifts[0];
    roomOf(lift).setActive(true);
    frames(2); // its first frame
    // The player stands in the car with the doors shut and presses down.
    lift.courutineWork = false;
    lift.state = 1;
    lift.playerHere = true;
    lift.needState = 0;
    lift.changeState = true;
    ASSERT_TRUE(runUntilScene(1, 5)) << "the loading screen, loaded directly";
    EXPECT_EQ(mapGenerator::difficulty, 1);
    tap("LoadingScreen");
    ASSERT_TRUE(runUntilScene(2, 30)) << "the loading screen loads the level scene again";
    frames(3);
    EXPECT_EQ(mapGenerator::generator->mapSize, firstSize + 2) << "the next level is larger";
    EXPECT_EQ(testPlayer::score, 70) << "the score rides down with the player";
    testPlayer::score = 0;
}

} // namespace
} // namespace deeper::test
