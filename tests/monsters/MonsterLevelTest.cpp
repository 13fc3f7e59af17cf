// The monsters in the level the game builds: they keep wandering without getting
// stuck, catch a lit player standing in their way, walk past one who keeps still in
// a dark corner, and the death screen names the killer in the player's language.
#include "MonsterLevel.h"

#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "menus/deadMenu.h"
#include "monsters/Monster.h"
#include "monsters/darknessSpider.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace deeper {
namespace {

using monstertest::MonsterLevel;
using monstertest::StuckWatch;
constexpr float kFrame = MonsterLevel::kFrame;

TEST(MonstersInTheLevel, FindAndKillALitPlayerStandingInTheirWay) {
    auto played = monstertest::levelWith(false);
    MonsterLevel& level = *played;
    Monster& m = *monstertest::monsterOnItsWay(level);
    ASSERT_GE(m.way.size(), 2u);
    // On its route, a few steps short of the door it is heading for, lighter lit.
    monstertest::standInItsWay(level, m);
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
    // The first level from seed 5 on whose stalker, on its way to another room,
    // walks through a room with a spot more than 3 units from every way through it:
    // the lamps out there and around, the player on that spot, lighter off.
    std::unique_ptr<MonsterLevel> played;
    Monster* stalker = nullptr;
    float away = 0.0f;
    for (uint32_t seed = 5; seed < 80 && away <= 3.0f; ++seed) {
        played = std::make_unique<MonsterLevel>(seed);
        stalker = monstertest::monsterOnItsWay(*played);
        if (stalker && stalker->path.size() >= 2) away = monstertest::hideInADarkCorner(*played, *stalker);
    }
    ASSERT_GT(away, 3.0f) << "no level with a dark corner on a stalker's way";
    MonsterLevel& level = *played;
    Monster& m = *stalker;
    float closest = 1e9f, brightest = 0.0f;
    bool cameThrough = false;
    const IVec2 hideout = level.gen->positionToCell(level.player->transform().position());
    for (int f = 0; f < 60 * 60; ++f) {
        level.frames(1);
        brightest = std::max(brightest, LightDrawOptimizer::PlayerLighting);
        const Vec3 d = m.transform().position() - level.player->transform().position();
        closest = std::min(closest, glm::length(Vec2{d.x, d.z}));
        cameThrough = cameThrough || level.gen->positionToCell(m.transform().position()) == hideout;
    }
    EXPECT_TRUE(level.playerAlive());
    EXPECT_EQ(brightest, 0.0f) << "the corner stayed dark";
    EXPECT_EQ(m.behaviour, 0) << "it never noticed the player";
    EXPECT_TRUE(cameThrough) << "it came through the player's room";
    EXPECT_GT(closest, 2.0f) << "out of hearing";
    std::printf("a still player in the dark, %.1f units from its ways, survived a minute; the monster passed %.1f "
                "units away\n",
                away, closest);
}

// Ten simulated minutes of a level, the player keeping still in the start room with
// the lighter out: every wandering monster keeps walking. The suite runs a few
// seeds, one test each; bench/monsters/monster_stuck_sweep runs hundreds.
struct StuckCase {
    uint32_t seed;
    int level;
};

void PrintTo(const StuckCase& c, std::ostream* os) { *os << "seed " << c.seed << ", level " << c.level; }

class WanderingMonsters : public ::testing::TestWithParam<StuckCase> {};

TEST_P(WanderingMonsters, NeverStandStillForTenSeconds) {
    constexpr int kMinutes = 10;
    const StuckCase c = GetParam();
    MonsterLevel level(c.seed, c.level);
    StuckWatch watch(level.monsters);
    for (int f = 0; f < kMinutes * 60 * 60; ++f) {
        level.frames(1);
        watch.frame(kFrame);
    }
    for (const StuckWatch::Watched& w : watch.watched()) {
        EXPECT_FALSE(w.stuck) << w.monster->object().name << " stood still " << w.longestStill << " s at ("
                              << w.stuckAt.x << ", " << w.stuckAt.z << ")";
    }
    std::printf("seed %u level %d: %zu of %zu wandering monsters never got stuck in %d minutes\n", c.seed, c.level,
                watch.watched().size() - static_cast<size_t>(watch.stuckCount()), watch.watched().size(), kMinutes);
}

// Seed 11 once had its two monsters meet head-on in a corridor; seed 2 of level 1
// walks a monster into a shut gate.
INSTANTIATE_TEST_SUITE_P(Seeds, WanderingMonsters,
                         ::testing::Values(StuckCase{11, 0}, StuckCase{2, 1}, StuckCase{3, 0}),
                         [](const ::testing::TestParamInfo<StuckCase>& param) {
                             return "Seed" + std::to_string(param.param.seed) + "Level" +
                                    std::to_string(param.param.level);
                         });

// A monster that has found the player and reaches them: the death screen shows
// "Killed by" and the monster's name in the language the player chose.
TEST(MonstersInTheLevel, TheDeathScreenNamesTheKillerInThePlayersLanguage) {
    struct Case {
        int32_t language;
        const char* stalker;
        const char* spider;
    };
    const Case cases[] = {{0, "Killed by Stalker", "Killed by Darkness spider"},
                          {1, "Вас убил Преследователь", "Вас убил Паук тьмы"},
                          {2, "Вас убив Переслідувач", "Вас убив Павук темряви"}};
    for (const Case& c : cases) {
        for (const bool spider : {false, true}) {
            LanguageData::loadLanguageID = c.language;
            auto level = monstertest::levelWith(spider, 1);
            Monster* killer = nullptr;
            for (Monster* m : level->monsters) {
                if (!killer && (dynamic_cast<darknessSpider*>(m) != nullptr) == spider) killer = m;
            }
            level->frames(1);
            // It has found the player, who stands right in front of it.
            level->putPlayer(killer->transform().position() + killer->transform().forward() * 0.3f);
            killer->playerFounded();
            for (int f = 0; f < 60 && level->playerAlive(); ++f) level->frames(1);
            ASSERT_FALSE(level->playerAlive()) << c.language << (spider ? ": the spider" : ": the stalker");
            ASSERT_NE(deadMenu::menu, nullptr);
            EXPECT_EQ(deadMenu::menu->CauseOfDeathDisp->text, spider ? c.spider : c.stalker) << c.language;
            EXPECT_TRUE(deadMenu::menu->CauseOfDeathDisp->object().activeInHierarchy());
        }
    }
    LanguageData::loadLanguageID = -1;
}

} // namespace
} // namespace deeper
