/*
 * Tests what falls, death, score gains and killing volumes do to the player, by running a small
 * scripted world frame by frame and reading the player's fields and the captured log. A test
 * either lets the world bring about the event or sets a field or calls a method directly, then
 * runs a counted number of frames at 60 a second. The score, its pending gain and the story notes'
 * total are static, so they outlive each world; tests that depend on them set them first, and
 * several clear them again at the end.
 */
#include "PlayerWorld.h"

#include "menus/StoryHintsMenu.h"
#include "objects/useButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/ui/Label.h"
#include "player/KillerTrigger.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deeper {
namespace {

using playertest::PlayerWorld;

struct Landing {
    float fallSpeed = 0.0f; // just before touching down
    float fatigueGained = 0.0f;
};

// Lets the player drop until it stands again; reports the landing.
Landing dropAndLand(PlayerWorld& world) {
    // Spawned above the floor, the player must not be settled first, or there would be no fall
    // left to measure.
    testPlayer& p = world.player();
    Landing landing;
    const float before = p.fatigue;
    // Gives up after ten simulated seconds; fallSpeed then stays 0, which callers catch by
    // requiring a positive speed.
    for (int i = 0; i < 60 * 10; ++i) {
        // Read before the frame runs, because the landing frame itself resets fallSpeed to 0. The
        // change from positive to 0 is what marks the touchdown.
        const float speed = p.fallSpeed;
        world.run(1);
        if (speed > 0.0f && p.fallSpeed == 0.0f) {
            landing.fallSpeed = speed;
            break;
        }
    }
    landing.fatigueGained = p.fatigue - before;
    return landing;
}

TEST(PlayerFalls, AHardLandingHurtsInProportionToTheFallAndThePainFades) {
    PlayerWorld world(Vec3{0.0f, 6.0f, 0.0f});
    testPlayer& p = world.player();
    const Landing landing = dropAndLand(world);
    ASSERT_GT(landing.fallSpeed, p.fallAcceleration / 1.5f) << "a drop of five metres is a hard landing";
    const float power = landing.fallSpeed / p.fallAcceleration;
    // A quarter of maxFatigue per unit of power: with maxFatigue 5, a power of 0.8 would add 1.0.
    EXPECT_NEAR(landing.fatigueGained, power * p.maxFatigue / 4.0f, 0.01f);
    ASSERT_TRUE(p.damageSound);
    EXPECT_TRUE(p.damageSound->isPlaying());
    const float fadeSeconds = power * 5.0f;
    // Half the fade time, so the volume should be near 0.5. At power 0.8 the fade lasts 4 s, and
    // this runs 120 frames.
    world.run(static_cast<int>(fadeSeconds * 60.0f * 0.5f));
    ASSERT_TRUE(p.damageSound);
    EXPECT_NEAR(p.damageSound->volume(), 0.5f, 0.03f) << "the pain fades linearly over power × 5 s";
    // Each cast to int can drop part of a frame; the 3 extra frames make up for both and carry the
    // run past the end of the fade.
    world.run(static_cast<int>(fadeSeconds * 60.0f * 0.5f) + 3);
    EXPECT_FALSE(p.damageSound) << "the sound source goes when the pain has faded";
    EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST(PlayerFalls, AShortDropDoesNotHurt) {
    PlayerWorld world(Vec3{0.0f, 1.3f, 0.0f});
    const Landing landing = dropAndLand(world);
    EXPECT_GT(landing.fallSpeed, 0.0f);
    EXPECT_EQ(landing.fatigueGained, 0.0f);
    EXPECT_FALSE(world.player().damageSound);
}

TEST(PlayerFalls, OnlyALandingFasterThanTwoThirdsOfGravityHurts) {
    struct Case {
        float overThreshold; // added to fallAcceleration / 1.5
        bool hurts;
    };
    // The first case sits exactly on the threshold and must not hurt, so the comparison has to be
    // strict.
    for (const Case c : {Case{0.0f, false}, Case{0.001f, true}, Case{1.0f, true}}) {
        PlayerWorld world;
        world.settle();
        testPlayer& p = world.player();
        ASSERT_TRUE(p.chrContr->isGrounded());
        // Gives a grounded player a falling speed, so the next frame counts as a landing at
        // exactly this speed, with no error from a simulated drop.
        p.fallSpeed = p.fallAcceleration / 1.5f + c.overThreshold;
        // Worked out before the frame runs, since landing clears fallSpeed.
        const float power = p.fallSpeed / p.fallAcceleration;
        world.run(1);
        EXPECT_EQ(p.fallSpeed, 0.0f);
        if (c.hurts) {
            EXPECT_NEAR(p.fatigue, power * p.maxFatigue / 4.0f, 1e-4f) << c.overThreshold;
            EXPECT_GT(glm::length(p.camOffset), 0.0f) << "the landing jolts the camera";
        } else {
            EXPECT_EQ(p.fatigue, 0.0f) << "exactly two thirds of gravity does not hurt";
        }
    }
}

TEST(PlayerFalls, DamageBeyondTheFatigueLimitKills) {
    struct Case {
        float fatigue;
        bool dies;
    };
    // Power 1 adds a quarter of maxFatigue (5): 3.75 reaches the limit exactly.
    for (const Case c : {Case{3.75f, false}, Case{3.76f, true}}) {
        PlayerWorld world;
        world.settle();
        testPlayer& p = world.player();
        p.fatigue = c.fatigue;
        LogCapture log;
        p.startSequence("damaged", p.damaged(1.0f));
        // No frame has run yet: the sequence must add its fatigue and decide on death as soon as
        // it starts. 3.75 + 1.25 = 5 survives, 3.76 + 1.25 = 5.01 dies.
        EXPECT_FLOAT_EQ(p.fatigue, c.fatigue + 1.25f);
        EXPECT_EQ(log.contains("Died of your injuries"), c.dies) << c.fatigue;
        EXPECT_EQ(p.enabled(), !c.dies);
        world.run(2);
        if (c.dies) {
            EXPECT_FALSE(p.damageSound) << "death takes the pain sound away";
        }
    }
}

TEST(PlayerDeath, FreezesThePlayerFarOutsideTheLevel) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    testPlayer::score = 40;
    testPlayer::scoreAdd = 0;
    LogCapture log;
    p.Die("Killed by Stalker");
    EXPECT_TRUE(log.contains("Killed by Stalker"));
    EXPECT_TRUE(log.contains("score 40")) << "the score is handed on before it is cleared";
    EXPECT_EQ(testPlayer::score, 0);
    EXPECT_FALSE(p.enabled());
    EXPECT_FALSE(p.chrContr->enabled());
    EXPECT_FALSE(p.itemInHand->activeSelf());
    EXPECT_TRUE(p.leftHandItemOff);
    const Vec3 parked = world.position();
    EXPECT_EQ(parked, (Vec3{20.0f, 1000.0f, 20.0f}));
    world.input().keyDown(world.frame(), KeyCode::W);
    // Set for one frame after the key press, so walking and turning are both tried while the
    // player is dead.
    world.input().mouseMotion(world.frame() + 1, Vec2{80.0f, 0.0f});
    const Quat facing = p.transform().rotation();
    world.run(60);
    EXPECT_EQ(world.position(), parked) << "no gravity and no walking after death";
    EXPECT_EQ(p.transform().rotation(), facing) << "no looking either";
}

TEST(PlayerScore, GainsWithinOneAndAHalfSecondsAreAddedTogetherAfterTheLast) {
    PlayerWorld world;
    // The message line the use button shows.
    SceneObject& button = world.scene().create("use butt");
    // Kept inactive until messageText is set, so the button first becomes active with its label in
    // place.
    button.setActive(false);
    auto& line = world.scene().create("Message").addComponent<ui::Label>();
    button.addComponent<useButton>().messageText = line;
    button.setActive(true);
    world.settle();
    testPlayer& p = world.player();
    testPlayer::score = 100;
    testPlayer::scoreAdd = 0;
    p.IncreaseScore(10, true);
    EXPECT_EQ(testPlayer::scoreAdd, 10);
    EXPECT_EQ(line.text, "Score: 100 + 10");
    world.run(60); // one second later
    EXPECT_EQ(testPlayer::score, 100);
    p.IncreaseScore(25, true);
    EXPECT_EQ(testPlayer::scoreAdd, 35) << "one pending amount";
    EXPECT_EQ(line.text, "Score: 100 + 35");
    // 84 frames after the second gain is 2.4 s after the first. The score is still 100, so the
    // second gain must have restarted the 1.5 s wait.
    world.run(84); // 1.4 s after the second gain
    EXPECT_EQ(testPlayer::score, 100);
    world.run(12); // 1.6 s after it
    EXPECT_EQ(testPlayer::score, 135);
    EXPECT_EQ(testPlayer::scoreAdd, 0);
    EXPECT_EQ(line.text, "Score: 135");
    EXPECT_EQ(p.documents, 2);
}

TEST(PlayerScore, SurvivesTheNextLevelAndIsClearedByDeathWhileThePendingGainStays) {
    testPlayer::score = 0;
    testPlayer::scoreAdd = 0;
    {
        PlayerWorld firstLevel;
        firstLevel.player().IncreaseScore(30, false);
        // 100 frames are about 1.67 s, enough for the 30 to be added. The 5 that follows gets no
        // frames and is still pending when this world is destroyed.
        firstLevel.run(100);
        EXPECT_EQ(testPlayer::score, 30);
        firstLevel.player().IncreaseScore(5, false);
    } // the elevator reloads the level scene
    PlayerWorld nextLevel;
    EXPECT_EQ(testPlayer::score, 30);
    EXPECT_EQ(testPlayer::scoreAdd, 5);
    EXPECT_EQ(nextLevel.player().documents, 0) << "documents belong to the level's player";
    nextLevel.player().Die("Killed by Stalker");
    EXPECT_EQ(testPlayer::score, 0);
    EXPECT_EQ(testPlayer::scoreAdd, 5) << "a gain pending at death is added in the next level";
    // Static, so the leftover 5 would otherwise reach whichever test runs next in this process.
    testPlayer::scoreAdd = 0;
}

TEST(PlayerScore, OnlyDocumentsCountTowardsTheStoryNotes) {
    PlayerWorld world;
    world.settle();
    StoryHintsMenu::obtainScore = 0;
    world.player().IncreaseScore(5, true);
    world.player().IncreaseScore(30, false);
    world.player().IncreaseScore(2, true);
    // 5 + 2; the 30 was passed with false and is left out.
    EXPECT_EQ(StoryHintsMenu::obtainScore, 7);
    StoryHintsMenu::obtainScore = 0;
    testPlayer::scoreAdd = 0;
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

TEST(KillingVolume, KillsThePlayerWhoWalksInAndLetsAnythingElsePass) {
    PlayerWorld world;
    world.settle();
    SceneObject& pit = world.scene().create("Pit");
    // Two metres ahead and one deep, the volume begins 1.5 m from the player's position, so the
    // player starts outside it.
    pit.transform().setPosition(world.position() + Vec3{0.0f, 0.0f, 2.0f});
    pit.addComponent<BoxCollider>().setSize(Vec3{2.0f, 2.0f, 1.0f});
    pit.getComponent<BoxCollider>()->setTrigger(true);
    pit.addComponent<KillerTrigger>().killMessage = "Fell into the shaft";

    // A monster-like body walks through first.
    SceneObject& other = world.scene().create("Stalker(Clone)");
    other.transform().setPosition(world.position() + Vec3{1.5f, 0.0f, 2.0f});
    auto& body = other.addComponent<CharacterBody>();
    // 30 steps of 0.1 m carry the body from 1.5 m on one side of the volume's middle to 1.5 m on
    // the other, right across its 2 m width.
    for (int i = 0; i < 30; ++i) {
        body.move(Vec3{-0.1f, 0.0f, 0.0f});
        world.run(1);
    }
    EXPECT_TRUE(world.player().enabled());

    LogCapture log;
    world.input().keyDown(world.frame(), KeyCode::W);
    // W stays held for the full two seconds, so a second death after the first would show up in
    // the count below.
    world.run(120);
    EXPECT_FALSE(world.player().enabled());
    EXPECT_TRUE(log.contains("Fell into the shaft"));
    EXPECT_EQ(log.count("Player died"), 1) << "one death";
}

} // namespace
} // namespace deeper
