// The player in the level the game builds: walking through a door into the next
// room, falling from a height, and what the player sees.
#include "level/AutomaticDoorScr.h"
#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "navigation/WayPoints.h"
#include "objects/StandartDoorScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"
#include "scenes/PlayedLevel.h"
#include "settings/GlobalSettings.h"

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

constexpr float kFrame = PlayedLevel::kFrame;

// The way from where the player stands to door k of its room, through the room's
// waypoints, then on to the nearest waypoint of the room behind it.
std::vector<Vec3> wayThroughDoor(mapGenerator& gen, mapGenerator::cell& room, size_t k, Vec3 from) {
    WayPoints& graph = *room.navigationPoints;
    const auto& doorPoint = *graph.connectingPoints.at(k);
    auto way = graph.gotWay(graph.getClosestPoint(from), doorPoint.id);
    if (!way) return {};
    const WayPoints* behind = graph.ConnectedPointsSystems.at(k).get();
    if (!behind) return {};
    // Two points on from the door point of the next room: well inside it.
    const Vec3 roomMiddle = gen.transform().position() + gen.cellPosition(room);
    Vec3 out = doorPoint.pos - roomMiddle;
    out.y = 0.0f;
    const Vec3 inside = doorPoint.pos + glm::normalize(out) * 3.5f;
    const auto& next = *behind->points.at(static_cast<size_t>(behind->getClosestPoint(inside)));
    way->push_back(next.pos);
    return *way;
}

TEST(PlayerInTheLevel, WalksFromTheStartRoomThroughADoorIntoTheNextRoom) {
    PlayedLevel level(4, PlayedLevel::Drawing::None, "player_level_prefs.txt");
    ASSERT_NE(level.player, nullptr) << "the level spawns the player";
    mapGenerator& gen = *level.gen;
    mapGenerator::cell& start = *gen.startCell;
    ASSERT_FALSE(start.doors.empty());
    level.frames(30); // the player settles on the floor
    const Vec3 spawn = level.player->transform().position();
    const std::vector<Vec3> way = wayThroughDoor(gen, start, 0, spawn);
    ASSERT_GE(way.size(), 2u);
    // The door in the doorway the way leads through.
    AutomaticDoorScr* nearest = nullptr;
    for (const Ref<AutomaticDoorScr>& d : start.doors) {
        const float dist = glm::length(d->transform().position() - way[way.size() - 2]);
        if (!nearest || dist < glm::length(nearest->transform().position() - way[way.size() - 2])) nearest = d.get();
    }
    ASSERT_NE(nearest, nullptr);
    AutomaticDoorScr& door = *nearest;
    ASSERT_FALSE(door.open);
    const IVec2 target = gen.positionToCell(way.back());
    const mapGenerator::cell* next = gen.cellAt(target.x, target.y);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, &start);
    EXPECT_FALSE(next->connectedRoom->activeSelf()) << "the next room is hidden until its door opens";

    // Up to the doorway first: the door opens and the next room shows.
    const std::vector<Vec3> toDoor(way.begin(), way.end() - 1);
    const int toDoorFrames = level.walk(toDoor);
    ASSERT_GT(toDoorFrames, 0) << "the player got stuck on the way to the door";
    level.frames(40);
    EXPECT_TRUE(door.open) << "the door opened for the player";
    EXPECT_TRUE(door.playerHere);
    EXPECT_TRUE(next->connectedRoom->activeSelf()) << "the opening door shows the next room";
    const int frames = toDoorFrames + level.walk({way.back()});
    ASSERT_GT(frames, toDoorFrames) << "the player got stuck in the doorway";
    EXPECT_TRUE(next->connectedRoom->activeSelf()) << "the next room is shown";
    EXPECT_EQ(gen.positionToCell(level.player->transform().position()), target);
    EXPECT_EQ(gen.posX, target.x) << "the generator follows the player";
    EXPECT_EQ(gen.posY, target.y);
    std::printf("walked through the door into (%d, %d) in %.1f s\n", target.x, target.y, frames * kFrame);
}

// Where the player stands and what it feels after a scripted walk: run, turn, walk on.
struct WalkRecord {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float stamina = 0.0f;
    float fatigue = 0.0f;
    bool operator==(const WalkRecord&) const = default;
};

WalkRecord scriptedWalk(uint32_t seed) {
    PlayedLevel level(seed, PlayedLevel::Drawing::None, "player_level_prefs.txt");
    ScriptedInput& in = level.input();
    const int64_t f = level.nextFrame();
    in.keyDown(f + 10, KeyCode::W).keyDown(f + 10, KeyCode::LeftShift);
    in.mouseMotion(f + 70, Vec2{120.0f, -20.0f});
    in.keyUp(f + 130, KeyCode::LeftShift).keyDown(f + 130, KeyCode::D);
    in.mouseMotion(f + 160, Vec2{-300.0f, 10.0f});
    level.frames(240);
    const testPlayer& p = *level.player;
    return {p.transform().position(), p.transform().rotation(), p.stamina, p.fatigue};
}

// A cupboard door left half open, walked into from the room: its free edge goes the
// player's way and the leaf swings shut, away from the player (it used to swing
// open into the player who walked into it).
TEST(PlayerInTheLevel, WalkingIntoAHalfOpenCupboardDoorSwingsItShutAwayFromThePlayer) {
    PlayedLevel level(4, PlayedLevel::Drawing::World, "player_level_prefs.txt");
    level.frames(30);
    mapGenerator& gen = *level.gen;
    const mapGenerator::cell& start = *gen.startCell;
    const auto doors = start.connectedRoom->getComponentsInChildren<StandartDoorScr>();
    ASSERT_FALSE(doors.empty()) << "the start room has no cupboard";
    StandartDoorScr& door = *doors.front();
    // The part the player walks into: the leaf's solid part tagged "door".
    const BoxCollider* panel = nullptr;
    for (const BoxCollider* part : door.doorTransform->getComponentsInChildren<BoxCollider>()) {
        if (part->object().compareTag("door")) panel = part;
    }
    ASSERT_NE(panel, nullptr);
    constexpr float kHalfOpen = 45.0f;
    door.angle = kHalfOpen;
    door.doorTransform->transform().setLocalRotation(angleAxis(kHalfOpen, kForward));

    // In front of the leaf's face that looks into the room, facing it.
    const Vec3 panelAt = panel->transform().transformPoint(panel->center());
    const Vec3 middle = gen.transform().position() + gen.cellPosition(start);
    Vec3 face = door.getResistVect();
    face.y = 0.0f;
    face = glm::normalize(face);
    if (glm::dot(face, middle - panelAt) < 0.0f) face = -face;
    const Vec3 p = level.player->transform().position();
    level.player->transform().setPosition(Vec3{panelAt.x + face.x * 1.1f, p.y, panelAt.z + face.z * 1.1f});
    level.turnToward(panelAt);
    level.frames(5);
    ASSERT_EQ(door.angle, kHalfOpen) << "the leaf moved before the player touched it";
    level.shoot().writePng(PlayedLevel::outputFile("cupboard_door_before.png"));

    level.input().keyDown(level.nextFrame(), KeyCode::W);
    float least = kHalfOpen;
    float most = kHalfOpen;
    for (int i = 0; i < 90; ++i) { // a second and a half: the player comes up to speed and meets the leaf
        level.frame();
        least = std::min(least, door.angle);
        most = std::max(most, door.angle);
    }
    level.input().keyUp(level.nextFrame(), KeyCode::W);
    level.shoot().writePng(PlayedLevel::outputFile("cupboard_door_pushed.png"));
    EXPECT_LT(least, kHalfOpen - 20.0f) << "the walk does not swing the leaf shut";
    EXPECT_EQ(most, kHalfOpen) << "the leaf swung towards the player";
}

TEST(PlayerInTheLevel, TheSameSeedAndInputGiveTheSameWalk) {
    const WalkRecord first = scriptedWalk(11);
    const WalkRecord second = scriptedWalk(11);
    EXPECT_TRUE(first == second) << "the walk must replay exactly";
    EXPECT_GT(first.fatigue, 0.0f) << "the script ran: running tires";
}

TEST(PlayerInTheLevel, FallingFromAHeightHurts) {
    PlayedLevel level(4, PlayedLevel::Drawing::None, "player_level_prefs.txt");
    testPlayer& p = *level.player;
    level.frames(30);
    ASSERT_TRUE(p.chrContr->isGrounded());
    EXPECT_EQ(p.fatigue, 0.0f);
    // Lifted 1.4 m, as high as the room lets a person stand: a drop off a high shelf.
    p.transform().setPosition(p.transform().position() + Vec3{0.0f, 1.4f, 0.0f});
    float landingSpeed = 0.0f;
    for (int i = 0; i < 60 * 5 && landingSpeed == 0.0f; ++i) {
        const float speed = p.fallSpeed;
        level.frame();
        if (speed > 0.0f && p.fallSpeed == 0.0f) landingSpeed = speed;
    }
    ASSERT_GT(landingSpeed, p.fallAcceleration / 1.5f) << "a hard landing";
    EXPECT_NEAR(p.fatigue, landingSpeed / p.fallAcceleration * p.maxFatigue / 4.0f, 0.02f);
    ASSERT_TRUE(p.damageSound) << "the pain sound plays";
    EXPECT_TRUE(p.damageSound->isPlaying());
    EXPECT_TRUE(p.isActiveAndEnabled()) << "a drop like this hurts but does not kill";
}

TEST(PlayerInTheLevel, FallingOutOfTheLevelKills) {
    PlayedLevel level(4, PlayedLevel::Drawing::None, "player_level_prefs.txt");
    testPlayer& p = *level.player;
    level.frames(5);
    p.transform().setPosition(Vec3{-500.0f, 0.0f, -500.0f}); // beyond the grid, over nothing
    for (int i = 0; i < 60 * 12 && p.enabled(); ++i) level.frame();
    EXPECT_FALSE(p.enabled()) << "the abyss below the level kills";
    EXPECT_EQ(p.transform().position(), (Vec3{20.0f, 1000.0f, 20.0f}));
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

struct Brightness {
    float mean = 0.0f;        // of 255
    float nearlyBlack = 0.0f; // share of pixels darker than 16 of 255
};

Brightness brightnessOf(const Image& image) {
    double sum = 0.0;
    int black = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color c = image.pixel(x, y);
            const float luma = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * 255.0f;
            sum += luma;
            black += luma < 16.0f;
        }
    }
    const double pixels = static_cast<double>(image.width) * image.height;
    return {static_cast<float>(sum / pixels), static_cast<float>(black / pixels)};
}

// What a new player sees first: the view at spawn of ten levels, lighter out.
TEST(PlayerView, TheFirstViewOfALevelIsLitEnoughToSeeWhereToGo) {
    float meanSum = 0.0f;
    float blackSum = 0.0f;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        PlayedLevel level(seed, PlayedLevel::Drawing::World, "player_level_prefs.txt");
        level.frames(30);
        // No wall at arm's length: what the eye looks at first is a door or lies beyond 1.5.
        const Transform& eye = level.player->cam->transform();
        RaycastHit hit;
        if (Physics::raycast(eye.position(), eye.forward(), hit, 1.5f)) {
            const SceneObject* first = hit.object();
            const bool door = first && first->getComponentInParent<AutomaticDoorScr>();
            EXPECT_TRUE(door) << "seed " << seed << ": the first view meets " << (first ? first->name : "?") << " "
                              << hit.distance << " away";
        }
        const Image picture = level.shoot();
        picture.writePng(PlayedLevel::outputFile("spawn_view_" + std::to_string(seed) + ".png"));
        const Brightness b = brightnessOf(picture);
        std::printf("seed %2u: mean brightness %5.1f of 255, %4.1f%% nearly black\n", seed, b.mean,
                    b.nearlyBlack * 100.0f);
        meanSum += b.mean;
        blackSum += b.nearlyBlack;
        EXPECT_GT(b.mean, 12.0f) << "seed " << seed << ": the first view is too dark to find the way";
        EXPECT_LT(b.nearlyBlack, 0.7f) << "seed " << seed;
    }
    std::printf("ten spawn views: mean brightness %.1f of 255, %.1f%% nearly black\n", meanSum / 10.0f,
                blackSum * 10.0f);
    RecordProperty("meanBrightness", std::to_string(meanSum / 10.0f));
    RecordProperty("nearlyBlackShare", std::to_string(blackSum / 10.0f));
    EXPECT_GT(meanSum / 10.0f, 20.0f);
    EXPECT_LT(blackSum / 10.0f, 0.4f);
}

Brightness shotWith(PlayedLevel& level, float setting) {
    GlobalSettings::changeBrightness(setting);
    return brightnessOf(level.shoot());
}

TEST(PlayerView, TheBrightnessSettingLiftsOrDeepensThePicture) {
    PlayedLevel level(4, PlayedLevel::Drawing::World, "player_level_prefs.txt");
    level.frames(30);
    const Brightness designed = shotWith(level, 1.0f);
    const Brightness brighter = shotWith(level, GlobalSettings::maxBrightness);
    const Brightness darker = shotWith(level, GlobalSettings::minBrightness);
    GlobalSettings::changeBrightness(1.0f);
    EXPECT_GT(brighter.mean, designed.mean * 1.3f);
    EXPECT_LT(brighter.nearlyBlack, designed.nearlyBlack);
    EXPECT_LT(darker.mean, designed.mean * 0.8f);
}

// The two pictures a person should look at: a lit room, and a room whose lamps
// are broken with only the lighter burning.
TEST(PlayerView, ALitRoomAndADarkRoomByTheLighterBothShowTheWay) {
    PlayedLevel level(4, PlayedLevel::Drawing::World, "player_level_prefs.txt");
    level.frames(30);
    const Image lit = level.shoot();
    lit.writePng(PlayedLevel::outputFile("player_lit_room.png"));
    const Brightness litLight = brightnessOf(lit);

    testPlayer& p = *level.player;
    // The held map's screen is a light of its own: put it away, as a player hiding in the dark would.
    level.input().tap(level.nextFrame(), KeyCode::M);
    level.frames(20);
    for (LightScr* lamp : level.gen->startCell->connectedRoom->getComponentsInChildren<LightScr>()) lamp->destroy();
    level.frames(2);
    const Brightness dark = brightnessOf(level.shoot());
    level.input().tap(level.nextFrame(), KeyCode::F);
    level.frames(10);
    ASSERT_TRUE(p.lighter->enabled());
    const Image byLighter = level.shoot();
    byLighter.writePng(PlayedLevel::outputFile("player_dark_room_lighter.png"));
    const Brightness lighterLight = brightnessOf(byLighter);
    std::printf("lit room %.1f (%.1f%% nearly black); broken lamps %.1f (%.1f%%); by the lighter %.1f (%.1f%%)\n",
                litLight.mean, litLight.nearlyBlack * 100.0f, dark.mean, dark.nearlyBlack * 100.0f, lighterLight.mean,
                lighterLight.nearlyBlack * 100.0f);
    EXPECT_GT(litLight.mean, 25.0f);
    EXPECT_LT(dark.mean, litLight.mean * 0.6f) << "breaking the lamps darkens the room";
    EXPECT_GT(lighterLight.mean, dark.mean * 1.5f) << "the lighter shows the room's shapes";
    EXPECT_GT(LightDrawOptimizer::PlayerLighting, 8.0f) << "and gives the player away";
}

} // namespace
} // namespace deeper
