// The monsters as the player sees them: the stalker standing in a lit doorway and
// the spider on the floor of a lit room, drawn through the game's own render
// pipeline from the player's eye in a generated level. Each picture is also drawn
// with the monster's meshes hidden: the monster must change what the player sees
// over most of the place it stands, and its eyes must glow.
#include "scenes/PlayedLevel.h"

#include "level/AutomaticDoorScr.h"
#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace deeper {
namespace {

constexpr int kWidth = PlayedLevel::kWidth;
constexpr int kHeight = PlayedLevel::kHeight;

// A monster as a figure: the prefab without a player, so it stands where it is put.
SceneObject& figure(PlayedLevel& level, const std::string& prefab, Vec3 at, float facingDegrees) {
    return Instantiate(*Assets::load<Prefab>(prefab), level.scene(), at, eulerDegrees(0.0f, facingDegrees, 0.0f));
}

// The player stands with its eye over `eye` and turns its view onto `target`.
const Camera& lookFrom(PlayedLevel& level, Vec3 eye, Vec3 target) {
    const Vec3 base = level.player->transform().position();
    level.putPlayer(Vec3{eye.x, base.y, eye.z});
    level.frames(10); // settled on the floor
    level.lookAt(target);
    level.lookAt(target); // the second turn takes what the first one's limits left
    return *level.player->cam;
}

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

struct ScreenBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int pixels() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// The monster's body as it covers the picture: its character body's box projected.
ScreenBox boxOnScreen(const Camera& camera, CharacterBody& body) {
    const Bounds b = body.bounds();
    ScreenBox box{kWidth, kHeight, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        const Vec3 p = camera.worldToScreenPoint(corner, {kWidth, kHeight});
        box.x0 = std::min(box.x0, static_cast<int>(p.x));
        box.y0 = std::min(box.y0, static_cast<int>(p.y));
        box.x1 = std::max(box.x1, static_cast<int>(p.x) + 1);
        box.y1 = std::max(box.y1, static_cast<int>(p.y) + 1);
    }
    box.x0 = std::clamp(box.x0, 0, kWidth);
    box.x1 = std::clamp(box.x1, 0, kWidth);
    box.y0 = std::clamp(box.y0, 0, kHeight);
    box.y1 = std::clamp(box.y1, 0, kHeight);
    return box;
}

struct Seen {
    int changedPixels = 0;     // of the whole picture, by more than a tenth of full brightness
    float changedShare = 0.0f; // of the body's box
    float brightest = 0.0f;    // strongest colour channel among the pixels it changed: its eyes
};

float strongest(Color c) { return std::max({c.r, c.g, c.b}); }

Seen compare(const Image& with, const Image& without, const ScreenBox& box) {
    Seen s;
    int inBox = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const Color a = with.pixel(x, y);
            if (std::abs(luminance(a) - luminance(without.pixel(x, y))) <= 0.1f) continue;
            ++s.changedPixels;
            inBox += x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
            s.brightest = std::max(s.brightest, strongest(a));
        }
    }
    s.changedShare = static_cast<float>(inBox) / static_cast<float>(std::max(1, box.pixels()));
    return s;
}

void hideMeshes(SceneObject& monster, bool hidden) {
    for (MeshRenderer* r : monster.getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(!hidden);
}

Seen shootBothWays(PlayedLevel& level, SceneObject& monster, const Camera& camera, const char* name) {
    const Image with = level.shoot();
    with.writePng(PlayedLevel::outputFile(name));
    hideMeshes(monster, true);
    const Image without = level.shoot();
    hideMeshes(monster, false);
    const ScreenBox box = boxOnScreen(camera, *monster.getComponent<CharacterBody>());
    const Seen seen = compare(with, without, box);
    std::printf("%s: the monster changes %d pixels, %.0f%% of its body's %d x %d; its brightest channel %.2f\n", name,
                seen.changedPixels, seen.changedShare * 100.0f, box.x1 - box.x0, box.y1 - box.y0, seen.brightest);
    return seen;
}

Vec3 horizontal(Vec3 v) { return glm::normalize(Vec3{v.x, 0.0f, v.z}); }

constexpr uint32_t kSeed = 4; // starts in a lit, straight room with two doors

// From the middle of the start room, the stalker stands in the open doorway,
// turned towards the player, the room's lamps on it.
TEST(MonsterScreenshot, TheStalkerInALitDoorway) {
    PlayedLevel level(kSeed, PlayedLevel::Drawing::World, "monster_shot_prefs.txt");
    const mapGenerator::cell& start = *level.gen->startCell;
    ASSERT_FALSE(start.doors.empty());
    AutomaticDoorScr& door = *start.doors.front();
    const Vec3 doorAt = door.transform().position();
    const Vec3 out = horizontal(doorAt - (level.gen->transform().position() + level.gen->cellPosition(start)));
    SceneObject& stalker = figure(level, "prefabs/monsters/stalker.json", Vec3{doorAt.x, 0.0f, doorAt.z},
                                  glm::degrees(std::atan2(-out.x, -out.z)));
    const float standY = stalker.getComponent<Monster>()->heigth;
    stalker.transform().setPosition(Vec3{doorAt.x, standY, doorAt.z} - out * 0.2f);
    const Camera& camera = lookFrom(level, Vec3{doorAt.x, 1.6f, doorAt.z} - out * 4.5f + glm::cross(kUp, out) * 0.6f,
                                    Vec3{doorAt.x, 1.2f, doorAt.z});
    for (int f = 0; f < 240 && !door.open; ++f) level.frames(1);
    level.frames(150); // the leaf all the way up
    ASSERT_TRUE(door.open) << "the door opens for the stalker";
    const Seen seen = shootBothWays(level, stalker, camera, "stalker_doorway.png");
    EXPECT_GT(seen.changedPixels, kWidth * kHeight / 500) << "the stalker hardly shows against the doorway";
    EXPECT_GT(seen.changedShare, 0.2f);
    EXPECT_GT(seen.brightest, 0.5f) << "its eyes do not glow";
}

// Standing in the start room, the player looks down at the spider on the floor two
// and a half metres ahead.
TEST(MonsterScreenshot, TheSpiderOnTheFloor) {
    PlayedLevel level(kSeed, PlayedLevel::Drawing::World, "monster_shot_prefs.txt");
    const mapGenerator::cell& start = *level.gen->startCell;
    const Vec3 centre = level.gen->transform().position() + level.gen->cellPosition(start);
    const Vec3 doorAt = start.doors.front()->transform().position();
    const Vec3 out = horizontal(doorAt - centre);
    SceneObject& spider = figure(level, "prefabs/monsters/darkness_spider.json", Vec3{0.0f},
                                 glm::degrees(std::atan2(-out.x, -out.z)) + 30.0f);
    const float standY = spider.getComponent<Monster>()->heigth;
    const Vec3 at = Vec3{centre.x, standY, centre.z} + out * 1.5f;
    spider.transform().setPosition(at);
    const Camera& camera = lookFrom(level, Vec3{at.x, 1.6f, at.z} - out * 2.5f, Vec3{at.x, 0.2f, at.z});
    level.frames(30);
    const Seen seen = shootBothWays(level, spider, camera, "spider_floor.png");
    EXPECT_GT(seen.changedPixels, kWidth * kHeight / 500) << "the spider hardly shows against the floor";
    EXPECT_GT(seen.changedShare, 0.2f);
    EXPECT_GT(seen.brightest, 0.5f) << "its eyes do not glow";
}

} // namespace
} // namespace deeper
