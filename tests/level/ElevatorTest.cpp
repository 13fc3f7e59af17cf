/*
 * Drives the elevator of a copied room frame by frame and checks the order of its motions, its
 * light, its resting places and the level counter. Each test builds a new Lift, forces a state
 * where it needs one, makes a request with chngState or the call button, and mostly lets settle
 * run the scene until the lift is idle. The counter mapGenerator::difficulty is static and so
 * shared by the tests; the one that raises it puts it back.
 */
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/button.h"
#include "level/elevator.h"
#include "platform/data/Instantiate.h"
#include "platform/render/Light.h"
#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using leveltest::LevelScene;
using leveltest::runFrames;

struct Lift {
    Lift() {
        leveltest::RoomSpec spec{0, 0};
        spec.elevator = true;
        prefab = leveltest::makeRoomTemplate(spec);
        SceneObject& root = prefab->editableRoot();
        auto* tmpl = root.getComponentInChildren<elevator>(true);
        // The light goes on the template before the room is copied, as the copy takes what the
        // template holds at that moment.
        auto& light = root.scene().create("Car light", tmpl->elevatorObj.get()).addComponent<Light>();
        light.setEnabled(false);
        tmpl->lighter = &light;
        room = &Instantiate(root, level.scene);
        lift = room->getComponentInChildren<elevator>();
        call = room->getComponentInChildren<button>();
        runFrames(level.scene, 1); // the first frame chooses the start state
    }
    // Runs frames until no motion runs and no request is pending; the parts that
    // started moving, in order.
    std::vector<std::string> settle(int limit = 5000) {
        std::vector<std::string> motions;
        bool wasMoving = false;
        // changeState keeps the loop going in the gap between two motions of one request; the
        // limit ends it if the lift hangs.
        for (int i = 0; i < limit && (lift->courutineWork || lift->changeState); ++i) {
            runFrames(level.scene, 1);
            // Only the change from still to moving counts, so two motions need a still frame
            // between them to be listed apart.
            if (lift->courutineWork && !wasMoving) {
                motions.push_back(lift->usingElement->object().name);
                // The list is not cleared here, so a second settle adds to the entries of the
                // first.
                lightAtStart.push_back(lift->lighter->enabled());
            }
            wasMoving = lift->courutineWork;
        }
        return motions;
    }
    // Declared before the level, so it outlives the scene that holds the room copied from it.
    std::shared_ptr<Prefab> prefab;
    LevelScene level;
    SceneObject* room = nullptr;
    elevator* lift = nullptr;
    button* call = nullptr;
    std::vector<bool> lightAtStart;
};

TEST(Elevator, WalksFromBelowToOpenOneMotionAtATime) {
    Lift l;
    l.lift->state = 0;
    // The constructor's frame may have picked either start, so state and place are both set to
    // below.
    l.lift->elevatorObj->transform().setLocalPosition(l.lift->downPos);
    l.call->Click();
    EXPECT_EQ(l.settle(), (std::vector<std::string>{"Car", "Shaft door", "Car door"}));
    EXPECT_EQ(l.lightAtStart, (std::vector<bool>{false, false, true})) << "the light comes on with the car door";
    EXPECT_EQ(l.lift->state, 3);
    EXPECT_EQ(l.lift->elevatorObj->transform().localPosition(), l.lift->idlePOs);
    EXPECT_EQ(l.lift->elevatorDoor->transform().localPosition(), l.lift->openedElDoorPos);

    // Back down without the player: doors shut (light off with the shaft door), then down.
    const int level = mapGenerator::difficulty;
    l.lift->chngState(0);
    EXPECT_EQ(l.settle(), (std::vector<std::string>{"Car door", "Shaft door", "Car"}));
    // The first three entries are still those of the way up; the way down adds true, false, false.
    EXPECT_EQ(l.lightAtStart, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(l.lift->state, 0);
    EXPECT_EQ(mapGenerator::difficulty, level) << "the level goes on without the player inside";
}

TEST(Elevator, GoingDownWithThePlayerInsideEndsTheLevel) {
    Lift l;
    l.lift->state = 1;
    l.lift->playerHere = true;
    const int level = mapGenerator::difficulty;
    l.lift->chngState(0);
    EXPECT_EQ(l.settle(), (std::vector<std::string>{"Car"}));
    EXPECT_EQ(mapGenerator::difficulty, level + 1);
    mapGenerator::difficulty = level;
    SceneManager::shutdown();
}

TEST(Elevator, ARequestForTheCurrentStateNeedsNoMotion) {
    Lift l;
    l.lift->chngState(l.lift->state);
    runFrames(l.level.scene, 1);
    EXPECT_FALSE(l.lift->changeState);
    EXPECT_FALSE(l.lift->courutineWork);
}

TEST(Elevator, AMotionCutByTheRoomGoingDarkSnapsToItsEnd) {
    Lift l;
    l.lift->state = 1;
    l.lift->chngState(2);
    // 20 frames of 0.02 s make 0.4 s, which must fall inside the motion; the assert stops the test
    // if it does not.
    runFrames(l.level.scene, 20);
    ASSERT_TRUE(l.lift->courutineWork);
    l.room->setActive(false);
    // No frame runs between the switch and the checks, so the snap has to happen in the switch
    // itself.
    l.room->setActive(true);
    EXPECT_FALSE(l.lift->courutineWork);
    EXPECT_EQ(l.lift->elevatorObj->transform().localPosition(), l.lift->upPos);
    l.lift->chngState(1);
    EXPECT_EQ(l.settle(), (std::vector<std::string>{"Car"})) << "the next request goes on";
    EXPECT_EQ(l.lift->state, 1);
}

TEST(Elevator, StartsBelowOrAtTheFloorAboutEvenly) {
    int below = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Seeded before the lift is built, because its constructor runs the frame that draws the
        // start state.
        Random::initState(seed);
        Lift l;
        ASSERT_LE(l.lift->state, 1);
        const Vec3 car = l.lift->elevatorObj->transform().localPosition();
        EXPECT_EQ(car, l.lift->state == 0 ? l.lift->downPos : l.lift->idlePOs);
        below += l.lift->state == 0;
    }
    // At even odds 200 lifts give about 100 below with a deviation of 7, so 71 to 129 leaves some
    // four deviations each way.
    EXPECT_GT(below, 70);
    EXPECT_LT(below, 130);
}

} // namespace
} // namespace deeper
