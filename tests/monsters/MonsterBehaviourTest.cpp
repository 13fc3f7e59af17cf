#include "MonsterFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using monstertest::MonsterWorld;

TEST(MonsterMove, TheFeelersTurnTheMonsterAwayFromAWallAndReportTheWayAhead) {
    struct Case {
        const char* what;
        float wallX;    // centre of a 1 x 3 x 0.4 wall 3 units ahead, or 0 for none
        float turnSign; // sign of the sideways part of the step
        float ahead;    // what Move reports straight ahead
    };
    const Case cases[] = {
        {"open floor", 0.0f, 0.0f, -1.0f},
        {"a wall ahead on the left", 8.8f, 1.0f, -1.0f},
        {"a wall ahead on the right", 11.2f, -1.0f, -1.0f},
        {"a wall straight ahead", 10.0f, 0.0f, 2.8f},
    };
    for (const Case& c : cases) {
        MonsterWorld w;
        w.home();
        Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
        if (c.wallX != 0.0f) w.wall(Vec3{c.wallX, 0.8f, 13.0f}, Vec3{1.0f, 3.0f, 0.4f});
        w.frames(1); // the first frame sets the monster up
        const Vec3 before = m.transform().position();
        Time::beginFrame(1.0f / 60.0f);
        const float ahead = m.Move(kForward);
        const Vec3 step = m.transform().position() - before;
        EXPECT_NEAR(ahead, c.ahead, 0.01f) << c.what;
        EXPECT_GT(step.z, 0.0f) << c.what;
        if (c.turnSign == 0.0f) {
            EXPECT_NEAR(step.x, 0.0f, 1e-4f) << c.what;
        } else {
            EXPECT_GT(step.x * c.turnSign, 0.2f * glm::length(step)) << c.what << ": turns fully away";
        }
        EXPECT_NEAR(glm::length(step), 2.0f / 60.0f, 1e-3f) << c.what;
        EXPECT_EQ(m.moveVector.y, 0.0f);
        EXPECT_NEAR(glm::dot(m.transform().forward(), glm::normalize(m.moveVector)), 1.0f, 1e-4f)
            << c.what << ": the body faces where it walks";
    }
}

TEST(MonsterMove, AChaseIntoAWallIsReportedAsStuckFromTheFifthFrame) {
    MonsterWorld w;
    w.home();
    Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
    w.wall(Vec3{10.0f, 0.8f, 10.5f}, Vec3{4.0f, 3.0f, 0.2f}); // right against its face
    w.frames(1);
    m.changeMode(1);
    m.detected = true;
    m.playerDetectionVis = 10.0f;
    m.lastDetectedPos = Vec3{10.0f, 0.8f, 14.0f};
    LogCapture log;
    // The first chase frame starts unhindered and the second has no step before it
    // to compare with; from the third on every frame starts stuck.
    w.frames(6);
    EXPECT_TRUE(m.stuck);
    EXPECT_EQ(log.count("OhShitStuck!"), 0) << "four stuck frames are not yet worth a line";
    w.frames(1);
    EXPECT_EQ(log.count("OhShitStuck!"), 1) << "the fifth is";
    w.frames(2);
    EXPECT_EQ(log.count("OhShitStuck!"), 3) << "and every one after";
}

// Feelers either side of a post see the same room, so the steering alone would
// push the monster into it for ever.
TEST(MonsterMove, AMonsterPressedAgainstAPostStepsAsideAndGetsRoundIt) {
    MonsterWorld w;
    w.home();
    Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
    w.wall(Vec3{10.0f, 0.8f, 11.5f}, Vec3{0.8f, 3.0f, 0.8f});
    w.frames(1);
    m.setEnabled(false); // the test walks it
    const Vec3 target{10.0f, 0.8f, 14.0f};
    int frames = 0;
    for (; frames < 600 && glm::length(target - m.transform().position()) > 0.2f; ++frames) {
        Time::beginFrame(1.0f / 60.0f);
        m.Move(target - m.transform().position());
    }
    EXPECT_LT(frames, 300) << "still behind the post after five seconds";
}

// Rooms 0, 1 and 2 in a row; a shut gate across room 1 keeps the monster from the
// door to room 2. It turns back each time instead of standing at the gate.
TEST(MonsterWandering, AShutGateTurnsAWanderingMonsterBack) {
    MonsterWorld w(3);
    const Vec3 centre{0.0f}, east{4.5f, 0.0f, 0.0f}, west{-4.5f, 0.0f, 0.0f};
    w.room(0, 1, {centre, east}, {"1", "0"}, "1:1");
    w.room(1, 1, {centre, east, west}, {"1 2", "0", "0"}, "1:1 2:3");
    w.room(2, 1, {centre, west}, {"1", "0"}, "1:3");
    w.connect(0, 1, 1, 1);
    w.connect(1, 1, 2, 1);
    w.linkRooms();
    w.wall(Vec3{12.5f, 0.8f, 10.0f}, Vec3{0.3f, 3.0f, 10.0f});
    Monster& m = w.monster(Vec3{0.0f, 0.8f, 10.0f});
    std::vector<int> visited(3, 0);
    int backs = 0; // walks from room 1 back into room 0
    int was = 0;
    for (int i = 0; i < 3 * 60 * 60; ++i) {
        w.frames(1);
        const int x = w.gen->positionToCell(m.transform().position()).x;
        if (x < 0 || x > 2) continue;
        visited[static_cast<size_t>(x)] = 1;
        backs += was == 1 && x == 0;
        was = x;
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 1, 0})) << "it never got past the gate";
    EXPECT_GE(backs, 3) << "it turned back from the gate each time";
    EXPECT_EQ(m.behaviour, 0);
}

TEST(MonsterInspection, ThePlayersDirectionPicksTheNextWaypoint) {
    // A star of points around the room's centre: 1 east, 2 west, 3 north, 4 south.
    struct Case {
        const char* what;
        Vec3 lastMove;
        int32_t next;
    };
    const Case cases[] = {
        {"went east", {1.0f, 0.0f, 0.0f}, 1},
        {"went west", {-0.5f, 0.0f, 0.0f}, 2},
        {"went north-north-east", {0.3f, 0.0f, 1.0f}, 3},
        {"went south", {0.0f, 0.0f, -2.0f}, 4},
        {"stood still: the first neighbour", {0.0f, 0.0f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        MonsterWorld w;
        w.home({Vec3{0.0f}, Vec3{3.0f, 0.0f, 0.0f}, Vec3{-3.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 3.0f},
                Vec3{0.0f, 0.0f, -3.0f}},
               {"1 2 3 4", "0", "0", "0", "0"});
        Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
        w.frames(1);
        // Lost the player standing right here: open floor, so the follow step ends at once.
        m.changeMode(1);
        m.lastDetectedPos = Vec3{10.0f, 0.0f, 10.0f};
        m.lastMoveDirDetected = c.lastMove;
        w.frames(1);
        EXPECT_EQ(m.searchingProtocol, &Monster::InspectExpectedDirection) << c.what;
        EXPECT_EQ(m.currentPId, 0) << c.what;
        EXPECT_EQ(m.nextPID, c.next) << c.what;
    }
}

// The home room's points in a row going east from its centre.
WayPoints& rowOfThree(MonsterWorld& w) {
    return w.home({Vec3{0.0f}, Vec3{2.0f, 0.0f, 0.0f}, Vec3{4.0f, 0.0f, 0.0f}}, {"1", "0 2", "1"});
}

// A monster at the centre of that row that has just lost the player, last seen going east.
Monster& searchingInARow(MonsterWorld& w) {
    rowOfThree(w);
    Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
    w.frames(1);
    m.changeMode(1);
    m.lastDetectedPos = Vec3{10.0f, 0.0f, 10.0f};
    m.lastMoveDirDetected = Vec3{1.0f, 0.0f, 0.0f};
    return m;
}

TEST(MonsterInspection, RunsOutOfWaypointsAndGoesBackToWandering) {
    MonsterWorld w;
    // A row of points going east: it inspects the middle one, then finds nothing
    // new beyond it.
    Monster& m = searchingInARow(w);
    int frames = 0;
    while (m.behaviour == 1 && frames < 600) {
        w.frames(1);
        ++frames;
    }
    EXPECT_EQ(m.behaviour, 0);
    EXPECT_EQ(m.behaviourFunc, &Monster::Wandering);
    EXPECT_NEAR(m.transform().position().x, 12.0f, 0.1f) << "it inspected the middle point before giving up";
    EXPECT_LT(frames, 120);
}

TEST(MonsterInspection, ASearchBegunAfterAnEarlierOneFollowsTheLastDirectionFirst) {
    MonsterWorld w;
    Monster& m = searchingInARow(w);
    for (int i = 0; i < 600 && m.behaviour == 1; ++i) w.frames(1);
    ASSERT_EQ(m.behaviour, 0);
    ASSERT_EQ(m.searchingProtocol, &Monster::InspectExpectedDirection);
    // What the last inspection left names a point of a larger room the monster has
    // since wandered out of (a spider that found the player and fled never chased).
    m.currentPId = 7;
    m.nextPID = 8;

    m.changeMode(1);
    EXPECT_EQ(m.searchingProtocol, &Monster::lastDetectedPosInspect);
    m.lastMoveDirDetected = Vec3{-1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 120 && m.behaviour == 1; ++i) {
        w.frames(1);
        ASSERT_LT(static_cast<size_t>(m.currentPId), m.poisd->points.size()) << "frame " << i;
    }
}

TEST(MonsterInspection, AMonsterPushedWhereNoRoomStandsKeepsTheLastRoomsGraph) {
    MonsterWorld w;
    WayPoints& home = rowOfThree(w);
    Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
    w.frames(1);
    m.poisd = Ref<WayPoints>(&home);
    // Grid square (2, 2) holds no room, and (4, 4) lies past the grid's edge.
    for (const Vec3 at : {Vec3{20.0f, 0.8f, 20.0f}, Vec3{40.0f, 0.8f, 40.0f}}) {
        SCOPED_TRACE(at.x);
        m.transform().setPosition(at);
        m.changeMode(1);
        m.lastMoveDirDetected = Vec3{1.0f, 0.0f, 0.0f};
        m.lastDetectedPosInspect();
        EXPECT_EQ(m.poisd.get(), &home);
        m.changeMode(0);
        EXPECT_EQ(m.poisd.get(), &home);
    }
}

TEST(MonsterWandering, WalksFromRoomToRoomThroughTheDoors) {
    // Three rooms in a row along +x, each with a centre point and door points on its
    // east and west sides where it has neighbours.
    MonsterWorld w(3);
    const Vec3 centre{0.0f}, east{4.5f, 0.0f, 0.0f}, west{-4.5f, 0.0f, 0.0f};
    w.room(0, 1, {centre, east}, {"1", "0"}, "1:1");
    w.room(1, 1, {centre, east, west}, {"1 2", "0", "0"}, "1:1 2:3");
    w.room(2, 1, {centre, west}, {"1", "0"}, "1:3");
    w.connect(0, 1, 1, 1);
    w.connect(1, 1, 2, 1);
    w.linkRooms();
    Monster& m = w.monster(Vec3{0.0f, 0.8f, 10.0f});
    std::vector<int> visited(3, 0);
    float longestStill = 0.0f, still = 0.0f;
    Vec3 last = m.transform().position();
    for (int i = 0; i < 60 * 60; ++i) {
        w.frames(1);
        const Vec3 now = m.transform().position();
        still = glm::length(now - last) < 0.001f ? still + 1.0f / 60.0f : 0.0f;
        longestStill = std::max(longestStill, still);
        last = now;
        const int x = w.gen->positionToCell(now).x;
        if (x >= 0 && x < 3) visited[static_cast<size_t>(x)] = 1;
        EXPECT_NEAR(now.y, 0.8f, 0.01f) << "keeps the height of its waypoints";
        EXPECT_NEAR(now.z, 10.0f, 0.01f) << "keeps to the line of the doors";
        if (HasFailure()) break;
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 1, 1})) << "a minute of wandering visits every room";
    EXPECT_LT(longestStill, 1.0f) << "standing still only for a frame or two between routes";
}

} // namespace
} // namespace deeper
