#include "ItemBench.h"

#include "objects/StandartDoorScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <functional>
#include <ostream>

namespace deeper::objecttest {
namespace {

// A door standing as the rooms' doors stand: the hinge object turned so that the
// leaf's local z axis points up, the leaf's face across world z.
class HingedDoor : public ItemBench {
protected:
    void SetUp() override {
        ItemBench::SetUp();
        SceneObject& hinge = scene->create("Hinged door");
        hinge.transform().setPosition(Vec3{3.0f, 0.0f, 3.0f});
        // -90 degrees about x carries local z to world up and local y to world -z, so a turn about
        // the leaf's own z is a swing about the vertical.
        hinge.transform().setLocalEulerAngles(Vec3{-90.0f, 0.0f, 0.0f});
        hinge.addComponent<AudioSource>().setPlayOnAwake(false);
        door = &hinge.addComponent<StandartDoorScr>();
        door->doorTransform = &scene->create("Leaf", &hinge);
        door->MaxAngle = 100.0f;
        door->doorOpenSpeed = 2000.0f;
        for (int i = 0; i < 2; ++i) {
            door->openStartSounds.emplace_back(clip(1.0));
            door->openBangSounds.emplace_back(clip(1.0));
        }
        frames(1);
    }

    // Walks into the door along dir for the given frames.
    void push(Vec3 dir, int n) {
        for (int i = 0; i < n; ++i) {
            door->addImpuls(dir, 1.0f);
            frames(1);
        }
    }
    // Clips are compared by address, which tells a bang from a creak although their samples are
    // alike. The answer is about the clip the source holds, whether or not it still plays.
    bool banged() const {
        for (const auto& c : door->openBangSounds) {
            if (door->src->clip() == c.get()) return true;
        }
        return false;
    }

    // The leaf's panel at x along the leaf's local x: a part below the leaf, or
    // the leaf's own box collider (a leaf drawn in one piece, as the cupboards'
    // are). Gives where the panel is now.
    std::function<Vec3()> panelAt(float x, bool onePiece) {
        if (onePiece) {
            door->doorTransform->addComponent<BoxCollider>().setCenter(Vec3{x, 0.0f, 0.0f});
            const Transform* leaf = &door->doorTransform->transform();
            return [leaf, x] { return leaf->transformPoint(Vec3{x, 0.0f, 0.0f}); };
        }
        SceneObject& panel = scene->create("Panel", door->doorTransform.get());
        panel.transform().setLocalPosition(Vec3{x, 0.0f, 0.0f});
        const Transform* part = &panel.transform();
        return [part] { return part->position(); };
    }

    StandartDoorScr* door = nullptr;
};

TEST_F(HingedDoor, APushSwingsItOpenWithACreakAndItThenDriftsShutAtAboutADegreeASecond) {
    ASSERT_TRUE(door->idle);
    const Vec3 across = door->getResistVect();
    EXPECT_NEAR(std::abs(across.z), 1.0f, 1e-5f) << "the leaf faces along world z";
    push(-across, 1);
    EXPECT_GT(door->angle, 0.0f);
    EXPECT_FALSE(door->idle);
    ASSERT_NE(door->src->clip(), nullptr);
    EXPECT_TRUE(door->src->clip() == door->openStartSounds[0].get() ||
                door->src->clip() == door->openStartSounds[1].get());
    // The push fades; the door turns back and creeps shut.
    float peak = 0.0f;
    for (int i = 0; i < 2000 && door->angle > 0.0f; ++i) {
        frames(1);
        peak = std::max(peak, door->angle);
        // Stopping below 5 degrees on the way back leaves up to five seconds of drift, so the
        // one-second measurement that follows can end before the door shuts.
        if (door->realImpuls < 0.0f && door->angle < 5.0f) {
            EXPECT_NEAR(door->realImpuls, -1.0f, 0.3f) << "a slow drift, not a swing";
            break;
        }
    }
    EXPECT_GT(peak, 10.0f);
    EXPECT_LT(peak, door->MaxAngle);
    const float before = door->angle;
    // Fifty frames make one second, so a drift near -1 degree per second takes about 1 degree off
    // the angle.
    frames(50);
    EXPECT_NEAR(before - door->angle, 1.0f, 0.25f) << "one second of drift";
    ASSERT_GT(framesUntil([&] { return door->angle == 0.0f; }, 20000), 0);
    EXPECT_EQ(door->impuls, 0.0f);
    EXPECT_FALSE(banged()) << "a drift shut is too slow to bang";
}

TEST_F(HingedDoor, PushesFromTheOtherSideTurnItTheOtherWayAndAMirroredDoorTurnsTheWalkingPush) {
    const Vec3 across = door->getResistVect();
    door->addImpuls(across, 1.0f);
    const float oneWay = door->impuls;
    // Cleared between calls, and no frame is run, so each reading is the impulse of one call
    // alone.
    door->impuls = 0.0f;
    door->addImpuls(-across, 1.0f);
    EXPECT_EQ(door->impuls, -oneWay);
    door->impuls = 0.0f;

    door->transform().setLocalScale(Vec3{1.0f, -1.0f, 1.0f});
    door->addImpuls(-across, 1.0f);
    EXPECT_EQ(door->impuls, oneWay) << "a mirrored door turns the walking push";
    door->impuls = 0.0f;
    // The mirror is still on here. A pull goes by where the puller stands: on the side that across
    // points to, it returns -1 and gives a negative impulse.
    SceneObject& puller = scene->create("Puller");
    puller.transform().setPosition(door->doorTransform->transform().position() + across);
    const float side = door->addImpuls(puller, 1.0f);
    EXPECT_NEAR(side, -1.0f, 1e-5f);
    EXPECT_LT(door->impuls, 0.0f) << "the pull ignores the mirror";
}

struct BangCase {
    float speed;  // degrees per second at the stop
    float volume; // 0: silent
};

class HingedDoorBangs : public HingedDoor, public ::testing::WithParamInterface<BangCase> {};

TEST_P(HingedDoorBangs, ASlamIsLouderForAHarderHitAndStopsExactlyAtTheStop) {
    const BangCase c = GetParam();
    // At 50 frames a second even the slowest case moves 10 / 50 = 0.2 degrees, past the 0.01 left,
    // so each speed reaches the stop within the one frame. idle is cleared by hand because no push
    // has done it.
    door->angle = door->MaxAngle - 0.01f;
    door->impuls = c.speed;
    door->realImpuls = c.speed;
    door->idle = false;
    frames(1);
    EXPECT_EQ(door->angle, door->MaxAngle);
    EXPECT_EQ(door->impuls, 0.0f);
    EXPECT_TRUE(door->idle);
    EXPECT_EQ(banged(), c.volume > 0.0f);
    if (c.volume > 0.0f) {
        EXPECT_NEAR(door->src->volume(), c.volume, 0.02f);
    }
    frames(10);
    EXPECT_EQ(door->angle, door->MaxAngle) << "an open door stays open";
}

// 20 gives half volume and 40 full; 400 stays at 1, so loudness is capped, and 10 is below the
// speed that makes a bang at all.
INSTANTIATE_TEST_SUITE_P(Speeds, HingedDoorBangs,
                         ::testing::Values(BangCase{10.0f, 0.0f}, BangCase{20.0f, 0.5f}, BangCase{40.0f, 1.0f},
                                           BangCase{400.0f, 1.0f}));

// A pull swings the leaf towards the puller, whichever way the leaf runs from
// its hinge: the cupboards' leaves run along +x, the bare fixture's along -x.
struct PullCase {
    float panelX;  // where the leaf's panel sits along the leaf's local x
    float side;    // the puller's side of the face: +1 along the leaf's local y
    bool onePiece; // the panel is the leaf's own box, not a part below it
};

void PrintTo(const PullCase& c, std::ostream* out) {
    *out << "panel at " << c.panelX << (c.onePiece ? " (the leaf's box)" : " (a part)") << ", puller on " << c.side;
}

class HingedDoorPulls : public HingedDoor, public ::testing::WithParamInterface<PullCase> {};

TEST_P(HingedDoorPulls, APullFromTheSideTheLeafOpensTowardsSwingsItOpen) {
    const PullCase c = GetParam();
    const auto panel = panelAt(c.panelX, c.onePiece);
    const Vec3 hingeAt = door->doorTransform->transform().position();
    const Vec3 panelBefore = panel();
    SceneObject& puller = scene->create("Puller");
    puller.transform().setPosition(hingeAt + door->getResistVect() * c.side);
    for (int i = 0; i < 20; ++i) {
        door->addImpuls(puller, 1.0f);
        frames(1);
    }
    EXPECT_GT(door->angle, 10.0f) << "the leaf opens";
    const Vec3 towardsPuller = puller.transform().position() - hingeAt;
    EXPECT_GT(glm::dot(panel() - panelBefore, towardsPuller), 0.0f) << "its free edge comes towards the puller";
}

INSTANTIATE_TEST_SUITE_P(EitherHand, HingedDoorPulls,
                         ::testing::Values(PullCase{0.3f, 1.0f, false}, PullCase{-0.3f, -1.0f, false},
                                           PullCase{0.3f, 1.0f, true}, PullCase{-0.3f, -1.0f, true}));

} // namespace
} // namespace deeper::objecttest

namespace deeper::objecttest {
namespace {

// A walk into a half-open leaf drives its free edge along the walk, away from
// the walker, whichever way the leaf runs from its hinge and from either face.
struct PushCase {
    float panelX;  // where the leaf's panel sits along the leaf's local x (+: a cupboard's)
    float side;    // the walk along (+1) or against (-1) the leaf's face normal
    bool onePiece; // the panel is the leaf's own box, not a part below it
};

void PrintTo(const PushCase& c, std::ostream* out) {
    *out << "panel at " << c.panelX << (c.onePiece ? " (the leaf's box)" : " (a part)") << ", walk along " << c.side;
}

class HingedDoorPushes : public HingedDoor, public ::testing::WithParamInterface<PushCase> {};

TEST_P(HingedDoorPushes, AWalkIntoTheLeafSwingsItsFreeEdgeAwayFromTheWalker) {
    const PushCase c = GetParam();
    const auto panel = panelAt(c.panelX, c.onePiece);
    door->angle = 45.0f;
    door->doorTransform->transform().setLocalRotation(angleAxis(door->angle, kForward));
    const Vec3 walk = door->getResistVect() * c.side;
    const Vec3 panelBefore = panel();
    push(walk, 5);
    ASSERT_NE(door->angle, 45.0f) << "the leaf moves";
    EXPECT_GT(glm::dot(panel() - panelBefore, walk), 0.0f)
        << "its free edge goes the walker's way, not into the walker";
}

INSTANTIATE_TEST_SUITE_P(EitherHandEitherFace, HingedDoorPushes,
                         ::testing::Values(PushCase{0.3f, 1.0f, false}, PushCase{0.3f, -1.0f, false},
                                           PushCase{-0.3f, 1.0f, false}, PushCase{-0.3f, -1.0f, false},
                                           PushCase{0.3f, 1.0f, true}, PushCase{0.3f, -1.0f, true},
                                           PushCase{-0.3f, 1.0f, true}, PushCase{-0.3f, -1.0f, true}));

} // namespace
} // namespace deeper::objecttest
