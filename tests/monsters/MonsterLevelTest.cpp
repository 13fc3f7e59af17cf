// The monsters in the level the game builds: they catch a lit player standing in
// their way and walk past one who keeps still in a dark corner.
#include "scenes/PlayedLevel.h"
#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "monsters/Monster.h"
#include "monsters/darknessSpider.h"
#include "platform/core/Errors.h"
#include "navigation/WayPoints.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace deeper {
namespace {

constexpr float kFrame = PlayedLevel::kFrame;

// The monsters the level spawned.
std::vector<Monster*> monstersOf(const PlayedLevel& level) {
    std::vector<Monster*> monsters;
    for (const auto& m : level.gen->monster) monsters.push_back(m->getComponent<Monster>());
    return monsters;
}

// Waits until the first stalker (the spider hides from a player who watches it) has
// planned its way to a door, then returns it.
Monster& monsterOnItsWay(PlayedLevel& level) {
    Monster* stalker = nullptr;
    for (Monster* candidate : monstersOf(level)) {
        if (!stalker && !dynamic_cast<darknessSpider*>(candidate)) stalker = candidate;
    }
    if (!stalker) throw GameError("the level has no stalker");
    Monster& m = *stalker;
    for (int f = 0; f < 600 && (m.way.size() < 2 || m.counter > 0); ++f) level.frames(1);
    return m;
}

// The first level from seed 5 on that has a stalker among its monsters.
std::unique_ptr<PlayedLevel> levelWithAStalker() {
    for (uint32_t seed = 5;; ++seed) {
        auto level = std::make_unique<PlayedLevel>(seed, PlayedLevel::Drawing::None, "monster_level_prefs.txt");
        for (Monster* m : monstersOf(*level)) {
            if (!dynamic_cast<darknessSpider*>(m)) return level;
        }
    }
}

TEST(MonstersInTheLevel, FindAndKillALitPlayerStandingInTheirWay) {
    auto played = levelWithAStalker();
    PlayedLevel& level = *played;
    Monster& m = monsterOnItsWay(level);
    ASSERT_GE(m.way.size(), 2u);
    // On its route, a few steps short of the door it is heading for, lighter lit.
    const Vec3 door = m.way.back();
    const Vec3 before = m.way[m.way.size() - 2];
    level.putPlayer(before + (door - before) * 0.5f + Vec3{0.0f, 0.2f, 0.0f});
    level.player->lighter->setEnabled(true);
    LogCapture log;
    int frames = 0;
    while (level.playerAlive() && frames < 60 * 60) {
        level.frames(1);
        ++frames;
    }
    EXPECT_FALSE(level.playerAlive()) << "a minute standing lit in its way";
    EXPECT_EQ(log.count("Player died: Killed by " + m.monsterName), 1);
    std::printf("a lit player in the way was killed after %.1f s\n", frames * kFrame);
}

TEST(MonstersInTheLevel, WalkPastAPlayerKeepingStillInADarkCorner) {
    auto played = levelWithAStalker();
    PlayedLevel& level = *played;
    Monster& m = monsterOnItsWay(level);
    ASSERT_GE(m.path.size(), 2u) << "a monster on its way to another room";
    // The next room of its chain: its lamps out, the player in the corner farthest
    // from the route the monster will take through it.
    WayPoints& room = *m.path.at(static_cast<size_t>(std::max(m.pathCounter - 1, 0)));
    for (LightScr* lamp : room.getComponentsInChildren<LightScr>(true)) lamp->SwitchOff();
    const Vec3 centre = room.transform().position();
    Vec3 corner = centre;
    float farthest = 0.0f;
    for (const Vec3 c : {Vec3{3.6f, 0, 3.6f}, Vec3{-3.6f, 0, 3.6f}, Vec3{3.6f, 0, -3.6f}, Vec3{-3.6f, 0, -3.6f}}) {
        float nearest = 1e9f;
        for (const auto& p : room.points) nearest = std::min(nearest, glm::length(Vec2{p->pos.x - centre.x - c.x, p->pos.z - centre.z - c.z}));
        if (nearest > farthest) {
            farthest = nearest;
            corner = centre + c;
        }
    }
    ASSERT_GT(farthest, 1.0f);
    level.putPlayer(corner + Vec3{0.0f, 0.2f, 0.0f});
    float closest = 1e9f;
    bool cameThrough = false;
    const IVec2 hideout = level.gen->positionToCell(level.player->transform().position());
    for (int f = 0; f < 60 * 60; ++f) {
        level.frames(1);
        const Vec3 d = m.transform().position() - level.player->transform().position();
        closest = std::min(closest, glm::length(Vec2{d.x, d.z}));
        cameThrough = cameThrough || level.gen->positionToCell(m.transform().position()) == hideout;
    }
    EXPECT_TRUE(level.playerAlive());
    EXPECT_EQ(m.behaviour, 0) << "it never noticed the player";
    EXPECT_TRUE(cameThrough) << "it came through the player's room";
    EXPECT_GT(closest, 2.0f);
    std::printf("a still player in the dark survived a minute; the monster passed %.1f units away\n", closest);
}

} // namespace
} // namespace deeper
