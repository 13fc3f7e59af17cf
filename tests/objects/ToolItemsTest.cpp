/*
 * Checks the hand-held tools by calling their updtFunc directly, as the player's update would, and
 * then reading what they show: a door's glow, a map marker, a lamp colour or a text. Each scene
 * test builds its device from scene objects, wires the public pointers, and runs a frame so that
 * components can start before they are used. The static helpers markerPosition and reading are
 * also tested alone, without a scene. Results that depend on time are counted in frames of 0.02 s.
 */
#include "ItemBench.h"

#include "level/AutomaticDoorScr.h"
#include "lighting/LightDrawOptimizer.h"
#include "objects/DoorActivator.h"
#include "objects/MiniMap.h"
#include "objects/TimeWarpDegreeDetector.h"
#include "objects/lightingCalculator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

#include <cmath>

namespace deeper::objecttest {
namespace {

// The player's eye at (3, 1.5, 0) looking along +z at an automatic door 5 units
// ahead, and a door activator in the player's hand.
class DoorActivatorAim : public ItemBench {
protected:
    // The base SetUp must run first, because it creates the scene and loop used here. All pointers
    // are wired before the closing frame, so the door and activator start with their references in
    // place.
    void SetUp() override {
        ItemBench::SetUp();
        SceneObject& d = scene->create("Door");
        d.transform().setPosition(Vec3{3.0f, 0.0f, 5.0f});
        door = &d.addComponent<AutomaticDoorScr>();
        SceneObject& leaf = scene->create("Leaf", &d);
        leaf.tag = "auto door";
        // The collider is 3 high and centred at 1.5, so it spans heights 0 to 3. A level look from
        // the eye at 1.5 meets it in the middle, at z = 4.95.
        leaf.transform().setLocalPosition(Vec3{0.0f, 1.5f, 0.0f});
        leaf.addComponent<BoxCollider>().setSize(Vec3{2.0f, 3.0f, 0.1f});
        door->door = &leaf;
        auto& light = scene->create("Light", &d).addComponent<MeshRenderer>();
        light.setSharedMaterial(std::make_shared<Material>("door light"));
        door->doorRend = &light;
        eye = &scene->create("Eye");
        eye->transform().setPosition(Vec3{3.0f, 1.5f, 0.0f});
        activator = &scene->create("Activator").addComponent<DoorActivator>();
        activator->cam = eye;
        frames(1);
    }

    // Frames with the activator selected, as the player's update calls it.
    bool held(int n) {
        // Only the result of the last updtFunc call is returned, so a change of state part way
        // through n frames shows only if it lasts to the end. With n = 0 the answer is false.
        bool last = false;
        for (int i = 0; i < n; ++i) {
            last = activator->updtFunc();
            frames(1);
        }
        return last;
    }
    Color doorLight() const { return door->mat->getColor("_EmissionColor"); }

    AutomaticDoorScr* door = nullptr;
    SceneObject* eye = nullptr;
    DoorActivator* activator = nullptr;
};

TEST_F(DoorActivatorAim, GlowsTheAimedDoorBlocksItOnceThenRecharges) {
    eye->transform().setEulerAngles(Vec3{0.0f, 180.0f, 0.0f}); // nothing behind
    EXPECT_FALSE(held(30)) << "searching while nothing is in reach";
    EXPECT_FALSE(activator->door);
    activator->CloseDoor();
    EXPECT_FALSE(door->blocked) << "nothing to block";

    eye->transform().setEulerAngles(Vec3{0.0f, 0.0f, 0.0f});
    // One call is enough to find the door: aiming has no delay once the activator is charged.
    EXPECT_TRUE(held(1));
    EXPECT_EQ(doorLight(), Colors::green) << "the aimed door glows";
    EXPECT_TRUE(held(5)) << "still on the same door";

    activator->CloseDoor();
    EXPECT_TRUE(door->blocked);
    EXPECT_EQ(doorLight(), Colors::red);
    // 50 frames are 1 s, and the later 440 frames bring the total to 9.8 s. The last 20 reach 10.2
    // s, so the test places the end of the recharge between those two times.
    EXPECT_FALSE(held(50)) << "recharging";
    const float timerAfterOneSecond = activator->rechargeTimer;
    activator->CloseDoor();
    // Exact equality is right here because no frame runs between the two readings. A use that was
    // accepted would have restarted the timer.
    EXPECT_EQ(activator->rechargeTimer, timerAfterOneSecond) << "a second use within the recharge does nothing";
    EXPECT_FALSE(held(440)) << "9.8 s into the recharge";
    EXPECT_FALSE(door->blocked) << "the block itself lasted 2.5 s";
    EXPECT_TRUE(held(20)) << "recharged and aiming at the door again";

    eye->transform().setEulerAngles(Vec3{0.0f, 180.0f, 0.0f});
    EXPECT_FALSE(held(1));
    EXPECT_EQ(doorLight(), Colors::white) << "the glow goes when the aim leaves the door";
}

// A world position on the floor plan and the column and row the marker is expected to show for it.
struct CellCase {
    float x;
    float z;
    int cx;
    int cz;
};

class MiniMapMarker : public ItemBench, public ::testing::WithParamInterface<CellCase> {};

TEST_P(MiniMapMarker, SitsOnTheCellTheDeviceIsIn) {
    const CellCase c = GetParam();
    // The bench grid is 3 x 3, so the size is raised to make cells up to 9 valid for the marker.
    gen->mapSize = 10;
    SceneObject& device = scene->create("Map device");
    SceneObject& screen = scene->create("Screen", &device);
    screen.addComponent<MeshRenderer>();
    SceneObject& marker = scene->create("Marker", &screen);
    marker.transform().setLocalPosition(Vec3{0.0f, 0.0f, -0.002f}); // in front of the map
    auto& map = device.addComponent<MiniMap>();
    map.mapPosDisp = &marker;
    map.mapGen = gen;
    device.transform().setPosition(Vec3{c.x, 1.0f, c.z});
    frames(1);
    // The test does not assign rend; the device finds it during the frame above by going from the
    // marker to its parent.
    EXPECT_EQ(map.rend.get(), screen.getComponent<MeshRenderer>()) << "the map is drawn by the marker's parent";
    EXPECT_FALSE(map.updtFunc());
    const Vec3 expected = MiniMap::markerPosition(c.cx, c.cz, 10);
    // Only x and y come from markerPosition. Overwriting z as well would put the marker level with
    // the map surface and could hide it.
    EXPECT_EQ(marker.transform().localPosition(), (Vec3{expected.x, expected.y, -0.002f})) << "at its own depth";
}

// Cells are centred on multiples of 10, so 94.999 is just short of the border at 95 and still
// gives 9, while 37 gives 4 and 61 gives 6. The position -14.9 lies beyond the first cell and must
// still give 0, not a negative index.
INSTANTIATE_TEST_SUITE_P(Cells, MiniMapMarker,
                         ::testing::Values(CellCase{0.0f, 0.0f, 0, 0}, CellCase{94.999f, 0.0f, 9, 0},
                                           CellCase{-14.9f, 4.9f, 0, 0}, CellCase{37.0f, 61.0f, 4, 6}));

TEST(MiniMapMarkerPosition, LandsOnTheRingOfItsCellAllOverTheMap) {
    // The generator draws cell (X, Y) as a ring round pixel (4X + 5, 4n + 4 - 4Y)
    // of a picture 4n + 7 pixels wide; the marker must sit inside that ring.
    for (int n : {10, 20, 30}) {
        const float side = static_cast<float>(4 * n + 7);
        for (int c = 0; c < n; ++c) {
            // Using the same number for column and row walks the diagonal, which covers each
            // column and each row once per map size without visiting all n x n cells.
            const Vec3 p = MiniMap::markerPosition(c, c, n);
            // Adding 0.5 takes the middle of the pixel, and subtracting 0.5 moves the origin to
            // the centre of the picture. For n = 10 and cell 0 this is 5.5 / 47 - 0.5, about
            // -0.383.
            const float ringX = (static_cast<float>(4 * c + 5) + 0.5f) / side - 0.5f;
            const float ringY = (static_cast<float>(4 * n + 4 - 4 * c) + 0.5f) / side - 0.5f;
            // Multiplying by side turns the difference back into pixels, so the tolerance is 1.5
            // pixels at all three map sizes.
            EXPECT_LT(std::abs(p.x - ringX) * side, 1.5f) << "cell " << c << " of " << n;
            EXPECT_LT(std::abs(p.y - ringY) * side, 1.5f) << "cell " << c << " of " << n;
        }
    }
}

struct DetectorCase {
    std::vector<float> monsterDistances;
    float redShare; // 0 white .. 1 red
};

class DetectorGlow : public ItemBench, public ::testing::WithParamInterface<DetectorCase> {};

TEST_P(DetectorGlow, GoesFromWhiteToRedAsTheNearestMonsterComesNear) {
    SceneObject& device = scene->create("Detector");
    device.transform().setPosition(Vec3{5.0f, 1.0f, 5.0f});
    SceneObject& lampPart = scene->create("Lamp", &device);
    auto& lampRenderer = lampPart.addComponent<MeshRenderer>();
    lampRenderer.setSharedMaterial(std::make_shared<Material>("detector lamp"));
    auto& detector = device.addComponent<TimeWarpDegreeDetector>();
    // With a range of 8 the share of red is 1 - distance / 8: a monster at 2 gives 0.75, one at 4
    // gives 0.5, and one at 8 or beyond gives 0.
    detector.maxDetectDistance = 8.0f;
    detector.rend = &lampRenderer;
    detector.mapGen = gen;
    gen->monster.clear();
    for (float d : GetParam().monsterDistances) {
        SceneObject& m = scene->create("Monster");
        // The offset is along x alone, at the detector's own height, so the distance between the
        // two equals d.
        m.transform().setPosition(Vec3{5.0f + d, 1.0f, 5.0f});
        gen->monster.emplace_back(&m);
    }
    frames(1);
    detector.Init();
    EXPECT_TRUE(detector.mat->isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(detector.updtFunc());
    const float a = GetParam().redShare;
    const Color glow = detector.mat->getColor("_EmissionColor");
    // Red stays at full strength while green and blue fall together, which is a straight blend
    // from white to red.
    EXPECT_NEAR(glow.r, 1.0f, 1e-6f);
    EXPECT_NEAR(glow.g, 1.0f - a, 1e-6f);
    EXPECT_NEAR(glow.b, 1.0f - a, 1e-6f);
    EXPECT_NEAR(glow.a, 1.0f, 1e-6f);
}

// The empty list checks that having no monsters reads as white. In {6, 2} the nearest comes
// second, so taking the first entry would give 0.25 instead of 0.75.
INSTANTIATE_TEST_SUITE_P(Monsters, DetectorGlow,
                         ::testing::Values(DetectorCase{{}, 0.0f}, DetectorCase{{8.0f, 20.0f}, 0.0f},
                                           DetectorCase{{0.0f}, 1.0f}, DetectorCase{{6.0f, 2.0f}, 0.75f},
                                           DetectorCase{{4.0f}, 0.5f}));

TEST(LightMeterReading, TruncatesToTwoDecimalsAndNeverRoundsUp) {
    // The float nearest to 0.29 is slightly smaller, about 0.28999999. Multiplied by 100 in double
    // and cut, it would show 0.28; in float the product rounds to 29 first. The other cases show
    // that trailing zeros are dropped, so 2.5 does not become 2.50.
    const std::pair<float, const char*> cases[] = {{0.3789f, "0.37"}, {0.29f, "0.29"}, {0.999f, "0.99"}, {0.0f, "0"},
                                                   {1.0f, "1"},       {2.5f, "2.5"},   {0.004f, "0"}};
    for (const auto& [raw, shown] : cases) EXPECT_EQ(lightingCalculator::reading(raw), shown) << raw;
}

TEST_F(ItemBench, TheLightMeterShowsThePlayersRawLighting) {
    SceneObject& device = scene->create("Light meter");
    auto& display = scene->create("Display", &device).addComponent<TextMesh>();
    auto& meter = device.addComponent<lightingCalculator>();
    meter.disp = &display;
    frames(1);
    LightDrawOptimizer::PlayerRawLighting = 0.5371f;
    EXPECT_FALSE(meter.updtFunc());
    EXPECT_EQ(display.text, "0.53");
    // The lighting value is static and outlives this test, so it is put back to 0. The checks
    // above are EXPECT and do not return early, so this line is reached even when one fails.
    LightDrawOptimizer::PlayerRawLighting = 0.0f;
}

} // namespace
} // namespace deeper::objecttest
