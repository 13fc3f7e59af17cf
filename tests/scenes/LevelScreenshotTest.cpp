#include "level/AutomaticDoorScr.h"
#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "monsters/Monster.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "scenes/PlayedLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace deeper {
namespace {

// Walks its character body in a straight line to a point and stands there, the
// way a monster comes up to a door.
class WalkTo final : public Behaviour {
public:
    const char* typeName() const override { return "WalkTo"; }
    void update() override {
        auto* body = getComponent<CharacterBody>();
        Vec3 way = target - transform().position();
        way.y = 0.0f;
        const float left = glm::length(way);
        if (!body || left < 0.01f) return;
        body->move(way / left * std::min(left, speed * Time::deltaTime()));
    }

    Vec3 target{0.0f};
    float speed = 1.2f; // a slow, wary walk
};

float degreesToward(Vec3 way) { return glm::degrees(std::atan2(way.x, way.z)); }

float leafShare(const AutomaticDoorScr& door) {
    return door.door->transform().localPosition().z / AutomaticDoorScr::kOpenTravel;
}

SceneObject* spawnedNamed(const mapGenerator& gen, const std::string& name) {
    for (const auto& m : gen.monster) {
        if (m && m->name == name) return m.get();
    }
    return nullptr;
}

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

struct PictureLight {
    float meanLuminance = 0.0f;
    float brightShare = 0.0f; // of the pixels as bright as a lamp's glowing bulb
};

PictureLight lightOf(const Image& image) {
    double sum = 0.0;
    int bright = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float l = luminance(image.pixel(x, y));
            sum += l;
            bright += l > 0.75f;
        }
    }
    const double pixels = static_cast<double>(image.width) * image.height;
    return {static_cast<float>(sum / pixels), static_cast<float>(bright / pixels)};
}

float brightestAround(const Image& image, Vec3 screenPoint, int radius = 16) {
    float most = 0.0f;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            most = std::max(most, luminance(image.pixel(static_cast<int>(screenPoint.x) + dx,
                                                        static_cast<int>(screenPoint.y) + dy)));
        }
    }
    return most;
}

// Level 0 of a fixed seed, seen from inside the start room: the camera stands
// back from one of the room's doors at eye height while the stalker figure walks
// up to the door from the next room, and the picture is taken with the door on
// its way up, the stalker's lower body showing under the leaf.
TEST(LevelScreenshot, TheStartRoomWithItsLampsLitAndADoorHalfOpen) {
    constexpr uint32_t kSeed = 4; // starts in a straight cold-store room with two doors
    constexpr size_t kDoor = 0;
    constexpr float kBack = 5.0f;  // metres from the door into the room: its middle
    constexpr float kAside = 1.5f; // off the door's axis, so the frame shows its depth
    constexpr float kEye = 1.6f;   // eye height above the floor
    constexpr float kAim = 1.45f;  // the height on the door the camera looks at
    PlayedLevel run(kSeed, PlayedLevel::Drawing::World, "level_screenshot_prefs.txt");
    auto* gen = run.scene().find("Map")->getComponent<mapGenerator>();
    ASSERT_NE(gen, nullptr);
    ASSERT_FALSE(gen->GenNewMap) << "the level was not generated";
    const mapGenerator::cell* start = gen->startCell;
    ASSERT_NE(start, nullptr);
    ASSERT_GT(start->doors.size(), kDoor);
    AutomaticDoorScr& door = *start->doors[kDoor];
    ASSERT_FALSE(door.open);

    const Vec3 doorAt = door.transform().position();
    const Vec3 roomAt = gen->transform().position() + gen->cellPosition(*start);
    Vec3 out = doorAt - roomAt; // from the room's middle to its door
    out.y = 0.0f;
    out = glm::normalize(out);
    const Vec3 aside = glm::cross(kUp, out);

    SceneObject* player = gen->player.get();
    ASSERT_NE(player, nullptr);
    Transform* eye = player->transform().find("Eye");
    ASSERT_NE(eye, nullptr);
    const Vec3 eyeAt = Vec3{doorAt.x, kEye, doorAt.z} - out * kBack + aside * kAside;
    player->transform().setPosition(eyeAt - Vec3{0.0f, eye->localPosition().y, 0.0f});
    const Vec3 look = Vec3{doorAt.x, kAim, doorAt.z} - eyeAt;
    player->transform().setRotation(eulerDegrees(0.0f, degreesToward(look), 0.0f));
    const float pitch = glm::degrees(std::atan2(look.y, glm::length(Vec2{look.x, look.z})));
    eye->setLocalRotation(eulerDegrees(-pitch, 0.0f, 0.0f)); // a positive x turn looks down

    SceneObject* stalker = spawnedNamed(*gen, "Stalker(Clone)");
    ASSERT_NE(stalker, nullptr) << "the level has no stalker";
    const float stalkerY = stalker->transform().position().y;
    const Vec3 doorway{doorAt.x, stalkerY, doorAt.z};
    stalker->transform().setPosition(doorway + out * 3.4f);
    stalker->transform().setRotation(eulerDegrees(0.0f, degreesToward(-out), 0.0f));
    // The test walks it; its own wandering would take it elsewhere.
    if (Monster* brain = stalker->getComponent<Monster>()) brain->setEnabled(false);
    stalker->addComponent<WalkTo>().target = doorway + out * 0.7f;

    int frames = 1;
    for (; frames < 600 && leafShare(door) < 0.5f; ++frames) run.frame();
    ASSERT_LT(frames, 600) << "the door never opened for the stalker";
    const Image picture = run.shoot();
    const float share = leafShare(door);
    picture.writePng(PlayedLevel::outputFile("level_room_door.png"));

    EXPECT_TRUE(door.open);
    EXPECT_GT(door.entities, 0) << "the stalker stands in the doorway";
    EXPECT_GT(share, 0.4f);
    EXPECT_LT(share, 1.0f) << "half open at the shot";
    const IVec2 beyond = gen->positionToCell(doorAt + out * (gen->cellSize * 0.5f));
    const mapGenerator::cell* next = gen->cellAt(beyond.x, beyond.y);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->connectedRoom->activeSelf()) << "the opening door shows the next room";

    const PictureLight light = lightOf(picture);
    std::printf("seed %u: door %.2f open after %d frames, mean luminance %.4f, %.2f%% of pixels lamp-bright\n", kSeed,
                share, frames, light.meanLuminance, light.brightShare * 100.0f);
    RecordProperty("meanLuminance", std::to_string(light.meanLuminance));
    EXPECT_GT(light.meanLuminance, 0.03f) << "the room is dark";
    EXPECT_GT(light.brightShare, 0.002f) << "no lamp shines";

    // Every lamp of the start room lights, and those in view glow in the picture.
    const auto lamps = start->connectedRoom->getComponentsInChildren<LightScr>();
    ASSERT_FALSE(lamps.empty());
    const auto* camera = eye->object().getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    const auto& working = LightDrawOptimizer::WorkingLights;
    int inView = 0;
    for (const LightScr* lamp : lamps) {
        const std::string& name = lamp->object().name;
        ASSERT_TRUE(lamp->lighter) << name;
        EXPECT_TRUE(lamp->lighter->isActiveAndEnabled()) << name;
        EXPECT_NE(std::find(working.begin(), working.end(), lamp->lighter), working.end()) << name;
        const Vec3 p = camera->worldToScreenPoint(lamp->transform().position(), {picture.width, picture.height});
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= picture.width || p.y >= picture.height) continue;
        ++inView;
        EXPECT_GT(brightestAround(picture, p), 0.75f) << name << " is in view but dark";
    }
    EXPECT_GT(inView, 0) << "no lamp of the room is in the picture";
}

// The picture has no shadows, so a lamp is kept to its room's cell: with the next
// room shown beyond a closed door, its lamps leave the floor along this side of
// the wall as dark as they find it with them out. Without the reach they would
// light it through the wall. The start room's own lamps are put out to measure
// what comes from next door alone.
TEST(LevelScreenshot, TheNextRoomsLampsDoNotLightThisRoomThroughTheWall) {
    constexpr uint32_t kSeed = 4; // a room beyond the start room has a lamp near the wall between
    PlayedLevel run(kSeed, PlayedLevel::Drawing::World, "lamp_reach_prefs.txt");
    mapGenerator* gen = run.gen;
    ASSERT_NE(gen, nullptr);
    const mapGenerator::cell* start = gen->startCell;
    ASSERT_NE(start, nullptr);
    const Vec3 roomAt = gen->transform().position() + gen->cellPosition(*start);

    // Of the rooms beyond the start room's doors, the lamp nearest to the wall
    // between, and the floor on this side half a metre off the wall's face, level
    // with the lamp but clear of the doorway.
    struct Pick {
        float share = 1.0f; // of the lamp's range, from the lamp to the spot
        Vec3 out{0.0f};
        Vec3 spot{0.0f};
        const mapGenerator::cell* next = nullptr;
    } pick;
    for (const Ref<AutomaticDoorScr>& door : start->doors) {
        const Vec3 doorAt = door->transform().position();
        Vec3 out = doorAt - roomAt;
        out.y = 0.0f;
        out = glm::normalize(out);
        const Vec3 aside = glm::cross(kUp, out);
        const IVec2 beyond = gen->positionToCell(doorAt + out * (gen->cellSize * 0.5f));
        const mapGenerator::cell* next = gen->cellAt(beyond.x, beyond.y);
        if (!next || !next->connectedRoom) continue;
        for (const LightScr* lamp : next->connectedRoom->getComponentsInChildren<LightScr>(true)) {
            const Light& l = *lamp->lighter;
            const float lateral = glm::dot(l.transform().position() - doorAt, aside);
            const float clear = std::max(std::abs(lateral), 1.6f) * (lateral < 0.0f ? -1.0f : 1.0f);
            const Vec3 spot = Vec3{doorAt.x, 0.0f, doorAt.z} - out * 0.9f + aside * clear;
            const float share = glm::distance(l.transform().position(), spot) / l.range;
            if (share < pick.share) pick = {share, out, spot, next};
        }
    }
    ASSERT_LT(pick.share, 0.8f) << "no lamp next door is near enough to the wall to show anything";
    const IVec2 beyond = gen->positionToCell(pick.spot + pick.out * gen->cellSize * 0.5f);
    gen->setEnable(beyond.x, beyond.y, true);

    const Vec3 eyeAt = pick.spot - pick.out * 3.5f + Vec3{0.0f, 1.6f, 0.0f};
    SceneObject* player = gen->player.get();
    ASSERT_NE(player, nullptr);
    Transform* eye = player->transform().find("Eye");
    ASSERT_NE(eye, nullptr);
    player->transform().setPosition(eyeAt - Vec3{0.0f, eye->localPosition().y, 0.0f});
    const Vec3 look = pick.spot - eyeAt;
    player->transform().setRotation(eulerDegrees(0.0f, degreesToward(look), 0.0f));
    const float down = glm::degrees(std::atan2(-look.y, glm::length(Vec2{look.x, look.z})));
    run.player->Yrot = down; // the player keeps its camera at this pitch, a positive one looking down
    eye->setLocalRotation(eulerDegrees(down, 0.0f, 0.0f));

    for (LightScr* lamp : start->connectedRoom->getComponentsInChildren<LightScr>()) lamp->lighter->setEnabled(false);
    std::vector<Light*> nextLamps;
    for (LightScr* lamp : pick.next->connectedRoom->getComponentsInChildren<LightScr>()) {
        Light& l = *lamp->lighter;
        ASSERT_TRUE(l.reach.has_value()) << lamp->object().name << " is not kept to its room";
        EXPECT_TRUE(l.reach->contains(l.transform().position()));
        EXPECT_FALSE(l.reach->contains(pick.spot));
        nextLamps.push_back(&l);
    }

    const auto* camera = eye->object().getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    auto spotLight = [&](const std::string& png) {
        const Image picture = run.shoot();
        picture.writePng(PlayedLevel::outputFile(png));
        const Vec3 p = camera->worldToScreenPoint(pick.spot, {picture.width, picture.height});
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        return picture.meanBrightness(x - 12, y - 12, x + 13, y + 13);
    };
    run.frames(2);
    const float nextLit = spotLight("lamp_reach_next_lit.png");
    for (Light* l : nextLamps) l->setEnabled(false);
    const float nextDark = spotLight("lamp_reach_next_dark.png");
    for (Light* l : nextLamps) {
        l->setEnabled(true);
        l->reach.reset();
    }
    const float unconfined = spotLight("lamp_reach_unconfined.png");
    std::printf("floor by the wall: next room's lamps lit %.4f, out %.4f, unconfined %.4f\n", nextLit, nextDark,
                unconfined);
    EXPECT_NEAR(nextLit, nextDark, 0.004f) << "the next room's lamps light this side of the wall";
    EXPECT_GT(unconfined, nextDark + 0.01f) << "the spot is not one a lamp next door could reach";
}

} // namespace
} // namespace deeper
