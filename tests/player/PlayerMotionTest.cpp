#include "PlayerWorld.h"

#include "objects/StandartDoorScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace deeper {
namespace {

using playertest::PlayerWorld;

float horizontalDistance(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

// Walks with the given keys held for two seconds after the axes have come up to
// full, and returns the horizontal speed over that time.
float walkingSpeed(const std::vector<KeyCode>& keys) {
    PlayerWorld world;
    world.settle();
    const int64_t from = world.frame();
    for (KeyCode key : keys) world.input().keyDown(from, key);
    world.run(30); // the axes reach full input in a third of a second
    const Vec3 before = world.position();
    world.run(120);
    return horizontalDistance(world.position(), before) / 2.0f;
}

TEST(PlayerWalking, DiagonalInputIsNoFasterThanStraight) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float share; // of the straight walking speed
    };
    const std::vector<Case> cases = {
        {"forward", {KeyCode::W}, 1.0f},
        {"sideways", {KeyCode::D}, 1.0f},
        {"backwards", {KeyCode::S}, 1.0f},
        // Both axes at 1: the factor is halved, so the (1, 0, 1) step is √2/2 as long.
        {"forward and right", {KeyCode::W, KeyCode::D}, std::sqrt(0.5f)},
    };
    PlayerWorld reference;
    const float straight = reference.player().moveSpeed; // rested: fatigue factor 1
    for (const Case& c : cases) {
        const float speed = walkingSpeed(c.keys);
        EXPECT_NEAR(speed, straight * c.share, 0.06f) << c.name;
        EXPECT_LE(speed, straight + 0.01f) << c.name;
    }
}

TEST(PlayerWalking, RunningSpendsStaminaAndTheSpentStateHoldsUntilItRecoversAboveFive) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    const int64_t from = world.frame();
    world.input().keyDown(from, KeyCode::W);
    world.input().keyDown(from, KeyCode::LeftShift);
    world.run(30);
    const Vec3 start = world.position();
    world.run(60);
    const float runSpeed = horizontalDistance(world.position(), start);
    EXPECT_GT(runSpeed, p.moveSpeed * 1.5f) << "running is 1.7 times the walk, a little less with fatigue";
    EXPECT_LT(p.stamina, p.maxStamina);
    EXPECT_GT(p.fatigue, 0.0f) << "running tires";

    int framesToSpent = 0;
    while (!p.blockRun && framesToSpent < 60 * 30) {
        world.run(1);
        ++framesToSpent;
    }
    ASSERT_TRUE(p.blockRun) << "stamina never ran out";
    EXPECT_LE(p.stamina, 0.01f);

    // Still holding Shift and W: the player only walks until stamina is back above 5.
    int framesBlocked = 0;
    while (p.blockRun && framesBlocked < 60 * 30) {
        const Vec3 before = world.position();
        world.run(1);
        ++framesBlocked;
        if (p.blockRun) {
            EXPECT_LE(horizontalDistance(world.position(), before), p.moveSpeed * PlayerWorld::kFrame + 1e-4f);
        }
    }
    EXPECT_FALSE(p.blockRun);
    EXPECT_GT(p.stamina, 5.0f);
    EXPECT_LT(p.stamina, 5.2f) << "released the first frame above 5";
    const float before = p.stamina;
    world.run(2);
    EXPECT_LT(p.stamina, before) << "running again at once";
}

TEST(PlayerWalking, RestRecoversStaminaAndWearsFatigueDown) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    p.stamina = 2.0f;
    p.fatigue = 3.0f;
    world.run(60);
    // f × (r + 4) a second, with f = 1 - (3 / 5) / 1.5 = 0.6 and r from 0.2 up.
    EXPECT_GT(p.stamina, 2.0f + 0.6f * 4.2f);
    EXPECT_LT(p.stamina, 2.0f + 0.6f * 4.7f);
    EXPECT_LT(p.fatigue, 3.0f);
    world.run(60 * 40);
    EXPECT_EQ(p.fatigue, 0.0f) << "fatigue falls to zero and stays there";
}

TEST(PlayerLooking, APitchStepPastEitherBoundIsDroppedWhole) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    // Mouse Y of 0.1 per pixel × YSense × dt: find a motion that pitches 10 degrees.
    world.input().mouseMotion(world.frame(), Vec2{0.0f, -50.0f});
    world.run(1);
    const float step = p.Yrot;
    ASSERT_GT(step, 1.0f) << "moving the mouse down looks down";
    p.Yrot = 87.0f - step * 0.5f;
    world.input().mouseMotion(world.frame(), Vec2{0.0f, -50.0f});
    world.run(1);
    EXPECT_FLOAT_EQ(p.Yrot, 87.0f - step * 0.5f) << "the step would pass 87 and is ignored";
    p.Yrot = -90.0f + step * 0.5f;
    world.input().mouseMotion(world.frame(), Vec2{0.0f, 50.0f});
    world.run(1);
    EXPECT_FLOAT_EQ(p.Yrot, -90.0f + step * 0.5f);
    world.input().mouseMotion(world.frame(), Vec2{0.0f, -50.0f});
    world.run(1);
    EXPECT_NEAR(p.Yrot, -90.0f + step * 1.5f, 1e-3f) << "a step away from the bound is taken";
}

TEST(PlayerLooking, TheMouseTurnsTheBodyAndTiltsOnlyTheCamera) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    world.input().mouseMotion(world.frame(), Vec2{100.0f, -30.0f});
    world.run(1);
    const Vec3 forward = p.transform().forward();
    EXPECT_GT(forward.x, 0.05f) << "moving the mouse right turns right";
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "the body stays upright";
    EXPECT_LT(p.cam->transform().forward().y, -0.05f) << "the camera looks down";
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

// A hinged door a metre in front of the player: a leaf with a collider, tagged as
// the rooms' hinged doors are, or not.
StandartDoorScr& doorAhead(PlayerWorld& world, const std::string& tag) {
    SceneObject& hinge = world.scene().create("Hinged door");
    hinge.tag = tag;
    hinge.transform().setPosition(world.position() + Vec3{0.0f, 0.0f, 1.2f});
    // The rooms' doors stand with the hinge's z axis up: the leaf's face looks along world z.
    hinge.transform().setLocalEulerAngles(Vec3{-90.0f, 0.0f, 0.0f});
    hinge.addComponent<BoxCollider>().setSize(Vec3{1.6f, 0.08f, 2.2f});
    hinge.addComponent<AudioSource>().setPlayOnAwake(false);
    auto& door = hinge.addComponent<StandartDoorScr>();
    door.doorTransform = &world.scene().create("Leaf", &hinge);
    door.MaxAngle = 100.0f;
    door.doorOpenSpeed = 2000.0f;
    for (const char* clip : {"sounds/door_auto_stop.ogg", "sounds/elevator_button.ogg"}) {
        door.openStartSounds.emplace_back().load(clip);
        door.openBangSounds.emplace_back().load(clip);
    }
    return door;
}

TEST(PlayerWalking, WalkingIntoAHingedDoorPushesItAndIntoAnythingElseOnlySlides) {
    for (const bool tagged : {true, false}) {
        PlayerWorld world;
        world.settle();
        StandartDoorScr& door = doorAhead(world, tagged ? "door" : "Untagged");
        world.run(2);
        ASSERT_TRUE(door.idle);
        world.input().keyDown(world.frame(), KeyCode::W);
        world.run(60);
        if (tagged) {
            EXPECT_GT(std::abs(door.angle), 1.0f) << "the door swings";
        } else {
            EXPECT_EQ(door.angle, 0.0f) << "only doors are pushed";
            EXPECT_TRUE(door.idle);
        }
    }
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

TEST(PlayerLooking, EscLetsTheMouseGoAndAClickTakesItBack) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    EXPECT_TRUE(Input::mouseHeld()) << "the desktop player holds the mouse for looking";
    world.input().tap(world.frame(), KeyCode::Escape);
    world.run(1);
    EXPECT_FALSE(Input::mouseHeld());
    const Quat facing = p.transform().rotation();
    world.input().mouseMotion(world.frame(), Vec2{80.0f, 0.0f});
    world.run(1);
    EXPECT_EQ(p.transform().rotation(), facing) << "a free mouse does not turn the view";
    world.input().tap(world.frame(), KeyCode::Mouse0);
    world.run(1);
    EXPECT_TRUE(Input::mouseHeld());
    world.input().mouseMotion(world.frame(), Vec2{80.0f, 0.0f});
    world.run(1);
    EXPECT_NE(p.transform().rotation(), facing);
}

} // namespace
} // namespace deeper
