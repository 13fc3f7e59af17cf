#include "MonsterFixture.h"

#include "lighting/LightDrawOptimizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace deeper {
namespace {

using monstertest::MonsterWorld;

// The monster stands in the middle of a one-room level with its head at
// (10, 1.4, 10), looking along +z. playerAhead puts the player's centre at the
// head's height, 5 units away and `degrees` off the centre of view.
struct Watcher {
    Watcher() : m(w.monster(Vec3{10.0f, 0.8f, 10.0f})) {}
    static Vec3 headLevelBase(float degrees, float distance = 5.0f) {
        const float a = glm::radians(degrees);
        return Vec3{10.0f + distance * std::sin(a), 1.4f - 0.5f, 10.0f + distance * std::cos(a)};
    }
    MonsterWorld w;
    WayPoints& home = w.home();
    Monster& m;
};

TEST(MonsterSight, SuspicionGrowsWithTheSquareOfTheLightAndFallsOffTowardsTheEdgeOfView) {
    struct Case {
        const char* what;
        float lighting;
        float degrees;
        float perSecond; // (1 - m) * lighting², m the sine of the angle off centre
    };
    const Case cases[] = {
        {"full light, straight ahead", 1.0f, 0.0f, 1.0f},
        {"twice the light, straight ahead", 2.0f, 0.0f, 4.0f},
        {"darkness, straight ahead", 0.0f, 0.0f, 0.0f},
        {"full light, near the edge of view", 1.0f, 44.427f, 0.3f},
        {"full light, just outside the view cone", 1.0f, 54.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Watcher s;
        s.w.placePlayer(Watcher::headLevelBase(c.degrees));
        LightDrawOptimizer::PlayerLighting = c.lighting;
        s.w.frames(60);
        EXPECT_NEAR(s.m.playerDetectionVis, c.perSecond, 0.06) << c.what;
        EXPECT_FALSE(s.m.detected) << c.what << ": one second is not enough to be found";
        EXPECT_EQ(s.m.behaviour, 0) << c.what;
    }
}

TEST(MonsterSight, APlayerInTheDarkIsNeverSeenAndALitOneIsFoundAfterAFewSeconds) {
    Watcher dark;
    dark.w.placePlayer(Watcher::headLevelBase(0.0f));
    dark.w.frames(60 * 30);
    EXPECT_EQ(dark.m.behaviour, 0) << "thirty seconds of staring into the dark";

    Watcher lit;
    lit.w.placePlayer(Watcher::headLevelBase(0.0f));
    LightDrawOptimizer::PlayerLighting = 1.0f;
    int frames = 0;
    while (lit.m.behaviour == 0 && frames < 60 * 30) {
        lit.w.frames(1);
        ++frames;
    }
    EXPECT_EQ(lit.m.behaviour, 1);
    EXPECT_TRUE(lit.m.detected);
    EXPECT_GT(frames, 5 * 60) << "the suspicion must pass 5 first";
    EXPECT_LT(frames, 11 * 60) << "a suspicion of 10 finds the player for certain";
}

TEST(MonsterSight, WallsOnTheDefaultLayerBlockSight) {
    Watcher s;
    s.w.placePlayer(Watcher::headLevelBase(0.0f));
    s.w.wall(Vec3{10.0f, 1.0f, 12.5f}, Vec3{2.0f, 3.0f, 0.2f});
    LightDrawOptimizer::PlayerLighting = 1.0f;
    s.w.frames(60);
    EXPECT_EQ(s.m.playerDetectionVis, 0.0f);
}

TEST(MonsterHearing, BuildsUpOnlyWithinTwoUnits) {
    struct Case {
        float distance;
        bool heard;
    };
    for (const Case c : {Case{1.9f, true}, Case{2.1f, false}}) {
        Watcher s;
        // Behind the monster, centre at the monster's own height.
        s.w.placePlayer(Vec3{10.0f, 0.3f, 10.0f - c.distance});
        s.w.frames(60);
        const float perSecond = c.heard ? 2.0f * (2.0f - c.distance) + 1.0f : 0.0f;
        EXPECT_NEAR(s.m.playerAudioDetection, perSecond, 0.03) << "at " << c.distance;
        int frames = 60;
        while (s.m.behaviour == 0 && frames < 60 * 10) {
            s.w.frames(1);
            ++frames;
        }
        EXPECT_EQ(s.m.behaviour == 1, c.heard) << "at " << c.distance;
        if (c.heard) {
            EXPECT_NEAR(frames / 60.0f, 5.0f / perSecond, 0.05f) << "at " << c.distance;
        }
    }
}

TEST(MonsterTracking, AFoundPlayerIsFollowedWhileInSightThenTheMonsterGoesTheWayThePlayerWent) {
    Watcher s;
    s.w.wall(Vec3{14.6f, 1.0f, 12.0f}, Vec3{0.2f, 4.0f, 10.0f}); // far ahead of where the player goes
    LightDrawOptimizer::PlayerLighting = 1.0f;
    Vec3 base = Watcher::headLevelBase(0.0f, 4.0f);
    s.w.placePlayer(base);
    s.w.frames(1);
    s.m.playerFounded();
    const Vec3 step{1.0f / 60.0f, 0.0f, 0.0f}; // walking along +x at 1 unit a second
    for (int i = 0; i < 30; ++i) {
        base += step;
        s.w.placePlayer(base);
        s.w.frames(1);
    }
    ASSERT_TRUE(s.m.detected);
    EXPECT_NEAR(glm::length(s.m.lastDetectedPos - (base + Vec3{0.0f, 0.5f, 0.0f})), 0.0f, 0.001f)
        << "tracked while in sight";
    EXPECT_NEAR(glm::length(s.m.lastMoveDirDetected - step), 0.0f, 0.001f);

    // Gone: the monster walks to where it last saw the player, then on along +x.
    s.w.placePlayer(Vec3{100.0f, 0.0f, 100.0f});
    int frames = 0;
    while (s.m.detected && frames < 600) {
        s.w.frames(1);
        ++frames;
    }
    ASSERT_FALSE(s.m.detected);
    EXPECT_EQ(s.m.searchingProtocol, &Monster::lastDetectedPosInspect);
    const Vec3 lost = s.m.transform().position();
    s.w.frames(30);
    const Vec3 walked = s.m.transform().position() - lost;
    EXPECT_GT(walked.x, 0.8f) << "half a second along the player's last direction";
    EXPECT_NEAR(walked.z, 0.0f, 0.05f);

    // Within a unit of the wall the follow step hands over to the inspection.
    while (s.m.searchingProtocol == &Monster::lastDetectedPosInspect && frames < 1200) {
        s.w.frames(1);
        ++frames;
    }
    EXPECT_EQ(s.m.searchingProtocol, &Monster::InspectExpectedDirection);
    EXPECT_NEAR(14.5f - s.m.transform().position().x, 1.0f, 0.1f);
}

} // namespace
} // namespace deeper
