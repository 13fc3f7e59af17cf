/*
 * Checks how the spider reacts to being looked at: it freezes when watched without seeing the
 * player, hides for a while when it does see them, and ignores the look from far off. Each test
 * builds a SpiderScene, which starts mid-chase with the camera turned away, then turns the camera
 * and runs frames.
 */
#include "MonsterFixture.h"

#include "lighting/LightDrawOptimizer.h"
#include "monsters/darknessSpider.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using monstertest::MonsterWorld;

// The spider stands at (10, 0.8, 10) chasing a point 4 units ahead (+z); the
// player stands 6 units behind it with a camera at its eye.
struct SpiderScene {
    SpiderScene() : spider(w.monster<darknessSpider>(Vec3{10.0f, 0.8f, 10.0f}, "Spider")) {
        spider.maxHideTime = 2.0f;
        spider.head->setLocalPosition(Vec3{0.0f, 0.0f, 0.3f}); // a spider's eyes sit low and in front
        spider.object().addComponent<AudioSource>();
        w.placePlayer(Vec3{10.0f, 0.9f, 4.0f});
        SceneObject& eye = w.scene.create("Eye");
        eye.tag = "MainCamera";
        eye.transform().setPosition(Vec3{10.0f, 1.6f, 4.0f});
        camera = &eye.addComponent<Camera>();
        lookAway(); // until the test has set the scene
        // The monster sets itself up in its first frame, so the chase is forced on it only
        // afterwards.
        w.frames(1);
        chase(Vec3{10.0f, 0.8f, 14.0f});
    }
    // Puts the spider into a chase by hand. The mode changes first, so that the change cannot
    // overwrite the values set after it.
    void chase(Vec3 at) {
        spider.changeMode(1);
        spider.detected = true;
        spider.playerDetectionVis = 10.0f;
        spider.lastDetectedPos = at;
    }
    void lookAway() { camera->transform().setRotation(angleAxis(180.0f, kUp)); }
    void watch() { camera->transform().setRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f}); } // along +z, at the spider
    Vec3 pos() const { return spider.transform().position(); }

    // Must stay the first member: home and spider are initialized from it, in order of
    // declaration.
    MonsterWorld w;
    WayPoints& home = w.home();
    darknessSpider& spider;
    Camera* camera = nullptr;
};

TEST(DarknessSpider, FreezesSilentlyWhileWatchedFromBehindCover) {
    SpiderScene s;
    // The camera's view goes through walls; the spider's sight does not.
    s.w.wall(Vec3{10.0f, 1.0f, 7.0f}, Vec3{3.0f, 3.0f, 0.2f});
    s.watch();
    const Vec3 before = s.pos();
    s.w.frames(60);
    EXPECT_EQ(s.pos(), before) << "in view and blind: it does not move";
    EXPECT_EQ(s.spider.hideTimer, 0.0f);
    EXPECT_TRUE(s.spider.src->isPaused() || !s.spider.src->isPlaying());

    s.lookAway();
    s.w.frames(30);
    EXPECT_GT(s.pos().z, before.z + 0.5f) << "out of view it chases again";
}

TEST(DarknessSpider, HidesWhenItSeesThePlayerWatchingItThenComesBack) {
    SpiderScene s;
    s.watch();
    const Vec3 before = s.pos();
    s.w.frames(1);
    // The timer starts at maxHideTime and has already lost one frame: 2 - 1/60 = 1.983.
    EXPECT_NEAR(s.spider.hideTimer, 2.0f - 1.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(s.spider.detected);
    // The middle of the player's box: the base at 0.9 plus half its height of 1.
    EXPECT_NEAR(glm::length(s.spider.lastDetectedPos - Vec3{10.0f, 1.4f, 4.0f}), 0.0f, 1e-4f)
        << "it knows where the player stands";

    s.lookAway();
    // One of the two seconds, so the timer must still be running afterwards.
    s.w.frames(60);
    EXPECT_GT(s.pos().z, before.z + 1.5f) << "it hides along +z, away from the player";
    EXPECT_GT(s.spider.hideTimer, 0.0f);

    while (s.spider.hideTimer > 0.0f) s.w.frames(1);
    const Vec3 hidden = s.pos();
    EXPECT_GT(hidden.z, before.z + 3.0f) << "two seconds of hiding";
    s.w.frames(60);
    EXPECT_LT(s.pos().z, hidden.z - 1.5f) << "the hiding is over: it comes back for the player";
    EXPECT_FALSE(s.spider.src->isPaused());
}

TEST(DarknessSpider, IsNeverFrozenFromFifteenUnitsOn) {
    SpiderScene s;
    s.w.placePlayer(Vec3{10.0f, 0.9f, -6.0f});
    s.camera->transform().setPosition(Vec3{10.0f, 1.6f, -6.0f}); // 16 units behind, looking at it
    // The same wall as in the first test, so that only the distance differs.
    s.w.wall(Vec3{10.0f, 1.0f, 7.0f}, Vec3{3.0f, 3.0f, 0.2f});
    s.watch();
    const Vec3 before = s.pos();
    s.w.frames(30);
    EXPECT_GT(s.pos().z, before.z + 0.5f);
    EXPECT_EQ(s.spider.hideTimer, 0.0f);
}

} // namespace
} // namespace deeper
