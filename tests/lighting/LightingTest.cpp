/*
 * Checks how spot lights light points, objects and the player, and how the culling pass switches
 * lamps off behind the player and on again in front. The first two tests call the static light
 * functions directly; most others build a player world, add a LightDrawOptimizer, run frames and
 * then read its static results. Lights reach these calculations through the static list
 * WorkingLights, filled by hand or by lamps as they are shown. That list outlives a world, so the
 * tests that fill it leave it empty.
 */
#include "PlayerWorld.h"

#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace deeper {
namespace {

using playertest::PlayerWorld;

// A light at `at` shining along +z unless turned.
Light& makeLight(Scene& scene, Vec3 at, float yaw = 0.0f, float intensity = 10.0f) {
    SceneObject& o = scene.create("Lamp light");
    o.transform().setPosition(at);
    o.transform().setRotation(angleAxis(yaw, kUp));
    Light& l = o.addComponent<Light>();
    l.type = Light::Type::Spot;
    // pointAt multiplies by the same 10, and the expected values below rest on this range and on
    // the 20 and 60 degree angles, so change them together.
    l.range = 10.0f;
    l.spotAngle = 60.0f;
    l.innerSpotAngle = 20.0f;
    l.intensity = intensity;
    return l;
}

// A point at the given angle from the axis whose projection lies at fraction g of the range.
Vec3 pointAt(float degrees, float g) {
    // The fraction is measured along the axis, not as the distance to the point: 60 degrees at g =
    // 0.5 gives z = 5 and x = 8.66, a point 10 m away that still counts as half the range.
    const float along = 10.0f * g;
    return Vec3{along * std::tan(glm::radians(degrees)), 0.0f, along};
}

TEST(LightContribution, FallsAlongTheAxisAndOffTheConeAsTheLampIsSet) {
    PlayerWorld world;
    Light& l = makeLight(world.scene(), Vec3{0.0f});
    struct Case {
        const char* name;
        Vec3 point;
        float expected;
    };
    // At intensity 10 the value on the axis is 1 - g: 0.5 at half the range, 0.75 at a quarter. Up
    // to 20 degrees off the axis nothing is lost. At 40 degrees, half-way to 60, the cone factor
    // is 0.125, so half the range gives 0.0625.
    const std::vector<Case> cases = {
        {"on the axis at half the range", pointAt(0.0f, 0.5f), 0.5f},
        {"at the light itself", Vec3{0.0f}, 0.0f},
        {"at the end of the range", pointAt(0.0f, 1.0f), 0.0f},
        {"beyond the range", pointAt(0.0f, 1.05f), 0.0f},
        {"behind the light", Vec3{0.0f, 0.0f, -1.0f}, 0.0f},
        {"at the inner angle", pointAt(20.0f, 0.5f), 0.5f},
        // Past half the spot angle the point is still lit: the full angle is the bound.
        {"half-way from inner to spot", pointAt(40.0f, 0.5f), 0.125f * 0.5f},
        {"at the spot angle", pointAt(60.0f, 0.5f), 0.0f},
        {"near a quarter of the range", pointAt(10.0f, 0.25f), 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LightDrawOptimizer::checkPointLighteness(l, c.point), c.expected, 1e-4f) << c.name;
    }
    // So close to the edge the value may be smaller than the 1e-4 tolerance used above, so a
    // strict comparison with zero is what tells lit from dark.
    EXPECT_GT(LightDrawOptimizer::checkPointLighteness(l, pointAt(59.5f, 0.5f)), 0.0f) << "just inside the spot angle";
    l.setEnabled(false);
    EXPECT_EQ(LightDrawOptimizer::checkPointLighteness(l, pointAt(0.0f, 0.5f)), 0.0f) << "switched off";
}

TEST(LightContribution, APointIsLitByItsBrightestLightAndDarknessCountsAsNothing) {
    PlayerWorld world;
    SceneObject& probe = world.scene().create("Probe");
    probe.transform().setPosition(pointAt(0.0f, 0.5f));
    EXPECT_EQ(LightDrawOptimizer::CalculateObjectLightning(probe.transform()), 0.0f) << "no lights";
    Light& dim = makeLight(world.scene(), Vec3{0.0f}, 0.0f, 1.0f); // 0.05 here: darkness
    // The 0.1 threshold is subtracted before scaling, and the result is held at zero: (0.05 - 0.1)
    // × 50 would otherwise be -2.5.
    LightDrawOptimizer::WorkingLights = {dim};
    EXPECT_EQ(LightDrawOptimizer::CalculateObjectLightning(probe.transform()), 0.0f);
    Light& bright = makeLight(world.scene(), Vec3{0.0f});
    // Adding the two lights up would give (0.55 - 0.1) × 50 = 22.5; the expected 20 shows that the
    // brightest light alone counts.
    LightDrawOptimizer::WorkingLights = {dim, bright};
    EXPECT_NEAR(LightDrawOptimizer::CalculateObjectLightning(probe.transform()), 20.0f, 1e-3f) << "(0.5 - 0.1) × 50";
    // WorkingLights is left alone on purpose, so it still has an entry for the destroyed light.
    // After the frame the answer is -1, although the bright light in the same list still shines on
    // the probe.
    world.scene().destroy(dim.object());
    world.run(1);
    EXPECT_EQ(LightDrawOptimizer::CalculateObjectLightning(probe.transform()), -1.0f) << "a light that is gone";
    LightDrawOptimizer::WorkingLights.clear();
}

TEST(PlayerLighting, TheLighterGivesThePlayerAwayOnlyInTheDark) {
    struct Case {
        const char* name;
        float lampIntensity; // 0: no lamp
        bool lighterOn;
        float raw;
        float perceived;
    };
    // The player stands 5 m along a lamp's axis: intensity i gives (i/20 - 0.1) × 50.
    const std::vector<Case> cases = {
        {"dark, lighter off", 0.0f, false, 0.0f, 0.0f},
        {"dark, lighter on", 0.0f, true, 0.0f, 44.0f},
        {"dim lamp, lighter on", 3.2f, true, 3.0f, 3.0f * 3.0f + 8.0f},
        {"a raw lighting of 7, lighter on", 4.8f, true, 7.0f, 7.0f},
        {"a raw lighting of 7, lighter off", 4.8f, false, 7.0f, 7.0f},
    };
    // Worked through, 3.2 gives a raw (0.16 - 0.1) × 50 = 3 and 4.8 gives (0.24 - 0.1) × 50 = 7.
    // With the lighter on, total darkness is perceived as 44 and a raw 3 as 17, while at 7 the
    // lighter makes no difference.
    for (const Case& c : cases) {
        PlayerWorld world;
        world.settle();
        testPlayer& p = world.player();
        LightDrawOptimizer::WorkingLights.clear();
        if (c.lampIntensity > 0.0f) {
            const Vec3 at = world.position() - Vec3{0.0f, 0.0f, 5.0f};
            // This is a bare light without a LightScr to register it, so the list is filled by
            // hand.
            LightDrawOptimizer::WorkingLights = {makeLight(world.scene(), at, 0.0f, c.lampIntensity)};
        }
        p.lighter->setEnabled(c.lighterOn);
        SceneObject& lighting = world.scene().create("Lighting");
        lighting.addComponent<LightDrawOptimizer>();
        world.run(2);
        EXPECT_EQ(LightDrawOptimizer::scr.get(), lighting.getComponent<LightDrawOptimizer>());
        EXPECT_NEAR(LightDrawOptimizer::PlayerRawLighting, c.raw, 1e-3f) << c.name;
        EXPECT_NEAR(LightDrawOptimizer::PlayerLighting, c.perceived, 1e-3f) << c.name;
        LightDrawOptimizer::WorkingLights.clear();
    }
}

TEST(PlayerLighting, TheLighterShinesOnWhatIsInFrontOfThePlayer) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    p.lighter->setEnabled(true);
    // Both points are 2 m from the lighter along the camera's forward axis, so the side they lie
    // on is the only difference between them.
    const Vec3 ahead = p.lighter->transform().position() + p.cam->transform().forward() * 2.0f;
    const Vec3 behind = p.lighter->transform().position() - p.cam->transform().forward() * 2.0f;
    EXPECT_GT(LightDrawOptimizer::calculatePlayerLighterPower(ahead), 0.0f);
    EXPECT_EQ(LightDrawOptimizer::calculatePlayerLighterPower(behind), 0.0f);
    p.lighter->setEnabled(false);
    EXPECT_EQ(LightDrawOptimizer::calculatePlayerLighterPower(ahead), 0.0f);
}

// Plain pointers to components owned by the scene, usable only as long as their object exists.
struct Lamp {
    LightScr* scr = nullptr;
    Light* light = nullptr;
};

// A lamp as a room holds it: the lamp registers its light when it is shown.
Lamp makeLamp(Scene& scene, Vec3 at, float yaw, SceneObject* room = nullptr) {
    Light& l = makeLight(scene, at, yaw);
    SceneObject& o = l.object();
    // The object stays inactive while it is put together, because showing it is what registers the
    // light: lighter has to be set before setActive(true).
    o.setActive(false);
    if (room) o.transform().setParent(&room->transform());
    Lamp lamp{&o.addComponent<LightScr>(), &l};
    o.addComponent<AudioSource>();
    lamp.scr->lighter = l;
    o.setActive(true);
    return lamp;
}

TEST(LightCulling, SwitchesOffTheLampsBehindThePlayerAndOnAgainInFront) {
    PlayerWorld world;
    world.settle();
    Scene& scene = world.scene();
    const Vec3 p = world.position(); // facing +z
    LightDrawOptimizer::WorkingLights.clear();
    // A yaw of 180 turns the beam from +z to -z, so this lamp shines back at the player and the
    // next one shines away from the player's back.
    const Lamp ahead = makeLamp(scene, p + Vec3{0.0f, 2.0f, 6.0f}, 180.0f);
    const Lamp behindAway = makeLamp(scene, p + Vec3{0.0f, 2.0f, -3.0f}, 180.0f);
    // Behind, but shining forward past the player: its range reaches in front.
    const Lamp behindToward = makeLamp(scene, p + Vec3{0.0f, 2.0f, -3.0f}, 0.0f);
    // Behind and to the side, its cone swung by the spot angle reaches forward.
    const Lamp behindAcross = makeLamp(scene, p + Vec3{4.0f, 2.0f, -1.0f}, -90.0f);
    SceneObject& lighting = scene.create("Lighting");
    lighting.addComponent<LightDrawOptimizer>().optimize = true;
    world.run(2);
    // Culling disables the Light but keeps its entry in the list. That is how a culled lamp can be
    // found and lit again once the player turns round.
    EXPECT_EQ(LightDrawOptimizer::WorkingLights.size(), 4u);
    EXPECT_TRUE(ahead.light->enabled());
    EXPECT_FALSE(behindAway.light->enabled());
    EXPECT_TRUE(behindToward.light->enabled());
    // The beam points along -x from 1 m behind the player. Swung 60 degrees forward, its 10 m
    // range reaches 10 × sin 60 = 8.7 m along +z, which ends about 7.7 m in front.
    EXPECT_TRUE(behindAcross.light->enabled());

    // Turn round: the lamp ahead is now behind, shining away.
    world.player().transform().setRotation(angleAxis(180.0f, kUp));
    world.run(1);
    EXPECT_FALSE(ahead.light->enabled());
    EXPECT_TRUE(behindAway.light->enabled());
    world.player().transform().setRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    world.run(1);
    EXPECT_TRUE(ahead.light->enabled());
    EXPECT_FALSE(behindAway.light->enabled());
    LightDrawOptimizer::WorkingLights.clear();
}

TEST(LightCulling, ABrokenLampStaysDarkInFrontOfThePlayer) {
    PlayerWorld world;
    world.settle();
    const Vec3 p = world.position();
    LightDrawOptimizer::WorkingLights.clear();
    const Lamp lamp = makeLamp(world.scene(), p + Vec3{0.0f, 2.0f, 6.0f}, 180.0f);
    // A healthy neighbour for comparison: it shows that the pass keeps lamps at this place lit, so
    // the broken one is dark because it is broken and not because it was culled.
    const Lamp other = makeLamp(world.scene(), p + Vec3{1.0f, 2.0f, 6.0f}, 180.0f);
    world.scene().create("Lighting").addComponent<LightDrawOptimizer>().optimize = true;
    world.run(2);
    ASSERT_TRUE(lamp.light->enabled());
    lamp.scr->destroy();
    // Several frames, so that the culling pass gets more than one chance to switch the lamp back
    // on.
    world.run(3);
    EXPECT_FALSE(lamp.light->enabled()) << "the culling pass must not light a broken lamp again";
    EXPECT_TRUE(other.light->enabled());
    EXPECT_EQ(LightDrawOptimizer::WorkingLights.size(), 2u) << "a broken lamp stays registered";
    LightDrawOptimizer::WorkingLights.clear();
}

TEST(LightCulling, AHiddenRoomsLampNoLongerLightsThePlayer) {
    PlayerWorld world;
    world.settle();
    LightDrawOptimizer::WorkingLights.clear();
    SceneObject& room = world.scene().create("Room");
    makeLamp(world.scene(), world.position() - Vec3{0.0f, 0.0f, 5.0f}, 0.0f, &room);
    world.scene().create("Lighting").addComponent<LightDrawOptimizer>();
    world.run(2);
    // With makeLight's default intensity of 10 at half the range, the raw value works out at (0.5
    // - 0.1) × 50 = 20, well clear of this bound.
    EXPECT_GT(LightDrawOptimizer::PlayerRawLighting, 10.0f);
    // The lamp is a child of the room, so hiding the room hides it too. Unlike a culled or a
    // broken lamp, a hidden one leaves the list, and the next frame's raw lighting falls to zero.
    room.setActive(false);
    world.run(1);
    EXPECT_TRUE(LightDrawOptimizer::WorkingLights.empty());
    EXPECT_EQ(LightDrawOptimizer::PlayerRawLighting, 0.0f);
}

} // namespace
} // namespace deeper
