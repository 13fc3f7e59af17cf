/*
 * Checks the steps that turn noise into a level: size and monster picks, cell heights, the choice
 * of the main region, carving it into a tree of rooms, and splitting that tree at gate cells. Some
 * cases run GenLayout from a seed; others draw the ground with setGround and run only
 * layoutFromHeights, so the expected shape is known. Carving is random, so these mostly repeat
 * over several seeds and assert what must hold for any of them. Where the draws themselves matter,
 * a second RandomSource with the same seed replays them, which makes their order part of the
 * tested behaviour.
 */
#include "LevelTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/math/Perlin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace deeper {
namespace {

using leveltest::LevelScene;
using leveltest::setGround;
using cell = mapGenerator::cell;

// Drops the order, which depends on the random draws, so only membership is compared.
std::set<std::pair<int, int>> coordSet(const std::vector<cell*>& cells) {
    std::set<std::pair<int, int>> out;
    for (const cell* c : cells) out.emplace(c->X, c->Y);
    return out;
}

TEST(Layout, SizeAndMonsterCountFollowTheLevel) {
    const struct {
        int difficulty, size, monsters;
    } cases[] = {{0, 10, 2}, {1, 12, 2}, {2, 14, 3}, {3, 16, 3},  {4, 18, 4},  {5, 20, 4},         {6, 22, 5},
                 {7, 24, 6}, {8, 26, 6}, {9, 28, 7}, {10, 30, 7}, {12, 30, 7}, {1000000000, 30, 7}};
    for (const auto& c : cases) {
        LevelScene level(false);
        mapGenerator::difficulty = c.difficulty;
        level.gen->pickSizeAndMonsters();
        EXPECT_EQ(level.gen->mapSize, c.size) << "difficulty " << c.difficulty;
        ASSERT_EQ(level.gen->monster.size(), static_cast<size_t>(c.monsters)) << "difficulty " << c.difficulty;
        for (size_t i = 0; i < level.gen->monster.size(); ++i) {
            const int pick = level.gen->monsterPicks[i];
            ASSERT_GE(pick, 0);
            ASSERT_LT(pick, 3);
            // The picks index the list as it was before the call, which then holds the chosen
            // templates instead.
            EXPECT_EQ(level.gen->monster[i].get(), level.monsterTemplates[static_cast<size_t>(pick)]);
        }
    }
    mapGenerator::difficulty = 0;
}

// The monster picks come first, then the noise offset; the height of every room
// cell follows from that offset.
TEST(Layout, DrawsStartWithMonsterPicksAndTheNoiseOffset) {
    LevelScene level(false);
    mapGenerator& gen = *level.gen;
    mapGenerator::difficulty = 4;
    Random::initState(2024);
    // Stays in step only while the generator draws exactly what is replayed here; an added or
    // reordered draw in GenLayout breaks the comparison.
    RandomSource mirror(2024);
    gen.GenLayout();

    ASSERT_EQ(gen.monsterPicks.size(), 4u);
    // Integer arguments exclude the upper bound, giving 0 to 2; the offset below uses the float
    // overload.
    for (int pick : gen.monsterPicks) EXPECT_EQ(pick, mirror.range(0, 3));
    const float offset = mirror.range(0.0f, 10000.0f);
    // The map size at level 4, from 10 + 2 * 4.
    const float n = 18.0f;
    const float d = n / gen.perlinCoef;
    for (const cell* c : gen.mainRegion) {
        const float x = static_cast<float>(c->X);
        const float y = static_cast<float>(c->Y);
        // Distance from the centre along both axes, scaled by the size: 0 at (9, 9) and (9 + 9) /
        // 18 = 1 at (0, 0). It blends from half of dobavka in the middle to otstup in the corner.
        const float t = (std::fabs(x - 0.5f * n) + std::fabs(y - 0.5f * n)) / n;
        const float expected =
            perlinNoise(offset + x / d, offset + y / d) + t * gen.otstup + (1.0f - t) * 0.5f * gen.dobavka;
        // Compared without tolerance, so the expression above must round as the generator's does;
        // regrouping its terms can break the match.
        ASSERT_EQ(c->heigth, expected) << c->X << ", " << c->Y;
        ASSERT_GE(c->heigth, gen.border);
    }
    for (const auto& column : gen.space) {
        for (const auto& c : column) {
            if (c->biomID == 0) {
                // A cell without a biome either never reached the border or lost its height when
                // its region was not chosen.
                EXPECT_TRUE(c->heigth < gen.border || c->heigth == 0.0f);
            }
        }
    }
    mapGenerator::difficulty = 0;
}

TEST(Layout, ASecondGenerationPicksAmongTheFirstPicks) {
    LevelScene level(false);
    mapGenerator& gen = *level.gen;
    mapGenerator::difficulty = 10;
    Random::initState(5);
    gen.GenLayout();
    // A copy, because the second generation overwrites the list.
    const std::vector<Ref<SceneObject>> first = gen.monster;
    gen.GenLayout();
    ASSERT_EQ(gen.monster.size(), first.size());
    for (size_t i = 0; i < gen.monster.size(); ++i) {
        // The second run picks from the first run's result and not from the original templates, so
        // the variety can shrink but not grow.
        EXPECT_EQ(gen.monster[i].get(), first[static_cast<size_t>(gen.monsterPicks[i])].get());
    }
    mapGenerator::difficulty = 0;
}

TEST(Layout, EqualRegionsKeepTheOneFoundFirst) {
    std::set<int> mainSides;
    for (uint32_t seed = 0; seed < 24; ++seed) {
        LevelScene level(false);
        mapGenerator& gen = *level.gen;
        // Rows run along Y from 0 and characters along X, with # as ground: two regions of two
        // cells each, separated by the gap at X = 2.
        setGround(gen, {"##.##", ".....", ".....", ".....", "....."});
        Random::initState(seed);
        RandomSource mirror(seed);
        gen.layoutFromHeights();
        // The first region grows from the first seed drawn into the ground list.
        const int firstSeedX = std::array{0, 1, 3, 4}[static_cast<size_t>(mirror.range(0, 4))];
        const int side = firstSeedX < 2 ? 0 : 1;
        mainSides.insert(side);
        const std::set<std::pair<int, int>> expected =
            side == 0 ? std::set<std::pair<int, int>>{{0, 0}, {1, 0}} : std::set<std::pair<int, int>>{{3, 0}, {4, 0}};
        EXPECT_EQ(coordSet(gen.mainRegion), expected) << "seed " << seed;
        for (int x : {0, 1, 3, 4}) {
            const cell& c = *gen.cellAt(x, 0);
            const bool inMain = expected.count({x, 0}) > 0;
            // The region that loses is flattened to 0, so later steps no longer see it as ground.
            EXPECT_EQ(c.heigth, inMain ? 1.0f : 0.0f);
            EXPECT_EQ(c.biomID != 0, inMain);
        }
    }
    EXPECT_EQ(mainSides.size(), 2u) << "either region can be found first";

    for (uint32_t seed = 0; seed < 8; ++seed) {
        LevelScene level(false);
        setGround(*level.gen, {"##.###", "......", "......", "......", "......", "......"});
        Random::initState(seed);
        level.gen->layoutFromHeights();
        // Three cells beat two whichever region is found first; discovery order only settles ties.
        EXPECT_EQ(coordSet(level.gen->mainRegion), (std::set<std::pair<int, int>>{{3, 0}, {4, 0}, {5, 0}}));
    }
}

TEST(Layout, OneCellMainRegion) {
    LevelScene level;
    mapGenerator& gen = *level.gen;
    setGround(gen, {"...", ".#.", "..."});
    Random::initState(3);
    gen.layoutFromHeights();
    ASSERT_EQ(gen.mainRegion.size(), 1u);
    const cell& only = *gen.cellAt(1, 1);
    EXPECT_EQ(gen.startCell, &only);
    EXPECT_TRUE(only.connections.empty());
    EXPECT_TRUE(only.doors.empty());
    EXPECT_EQ(gen.greatestDistance, 0);
    EXPECT_TRUE(gen.gateList.empty());
    EXPECT_TRUE(gen.groupList.empty());
    EXPECT_EQ(only.biomID, gen.biomes) << "every biome seeds the one cell; the last one stays";
}

TEST(Layout, PathShapedRegionHasNoGatesNorGroups) {
    for (uint32_t seed = 0; seed < 10; ++seed) {
        LevelScene level;
        mapGenerator& gen = *level.gen;
        setGround(gen, {"####.", "...#.", ".###.", ".#...", ".####"});
        Random::initState(seed);
        gen.layoutFromHeights();
        // One winding corridor of 4 + 1 + 3 + 1 + 4 cells. None has more than two neighbours, so
        // there is no junction where a gate could go.
        ASSERT_EQ(gen.mainRegion.size(), 13u);
        EXPECT_TRUE(gen.gateList.empty());
        EXPECT_TRUE(gen.groupList.empty());
        for (const cell* c : gen.mainRegion) {
            EXPECT_EQ(c->spaceGroup, nullptr);
            EXPECT_LE(c->connections.size(), 2u);
            EXPECT_EQ(c->freeNum, 0);
        }
        EXPECT_EQ(leveltest::layoutProblems(gen, gen.transitionMinFreeSpace), "") << "seed " << seed;
    }
}

// A spine along Y = 0 with one-cell teeth below it: the room tree is the shape
// itself, and the junctions are the spine cells with a tooth.
TEST(Layout, GateCellsKeepMoreThanTheSpacingApart) {
    const std::vector<std::string> teethEveryThird{"##########", "#..#..#..#", "..........", "..........",
                                                   "..........", "..........", "..........", "..........",
                                                   "..........", ".........."};
    const struct {
        int spacing;
        size_t gates;
    } cases[] = {{2, 2}, {3, 1}};
    for (const auto& c : cases) {
        for (uint32_t seed = 0; seed < 6; ++seed) {
            LevelScene level;
            mapGenerator& gen = *level.gen;
            gen.transitionMinFreeSpace = c.spacing;
            setGround(gen, teethEveryThird);
            Random::initState(seed);
            gen.layoutFromHeights();
            EXPECT_EQ(gen.gateList.size(), c.gates) << "spacing " << c.spacing << ", seed " << seed;
            EXPECT_EQ(leveltest::layoutProblems(gen, c.spacing), "") << "spacing " << c.spacing << ", seed " << seed;
        }
    }

    // Junctions two steps apart: the middle one alone, or the outer two.
    std::set<std::set<std::pair<int, int>>> outcomes;
    for (uint32_t seed = 0; seed < 24; ++seed) {
        LevelScene level;
        mapGenerator& gen = *level.gen;
        setGround(gen, {"#########", "#.#.#.#.#", ".........", ".........", ".........", ".........", ".........",
                        ".........", "........."});
        Random::initState(seed);
        gen.layoutFromHeights();
        outcomes.insert(coordSet(gen.gateList));
        EXPECT_EQ(leveltest::layoutProblems(gen, 2), "") << "seed " << seed;
    }
    // Junctions sit at X = 2, 4 and 6. Taking 4 first rules out both others, which are only 2
    // steps away; taking 2 or 6 first still allows the opposite one, 4 steps off. Both outcomes
    // must turn up within the 24 seeds.
    EXPECT_EQ(outcomes, (std::set<std::set<std::pair<int, int>>>{{{4, 0}}, {{2, 0}, {6, 0}}}));
}

TEST(Layout, GroupsSplitTheTreeAtTheGates) {
    LevelScene level;
    mapGenerator& gen = *level.gen;
    setGround(gen, {"##########", "#..#..#..#", "..........", "..........", "..........", "..........", "..........",
                    "..........", "..........", ".........."});
    Random::initState(11);
    gen.layoutFromHeights();
    ASSERT_EQ(coordSet(gen.gateList), (std::set<std::pair<int, int>>{{3, 0}, {6, 0}}));
    std::multiset<size_t> sizes;
    for (const auto& g : gen.groupList) sizes.insert(g->cellsContains.size());
    // From left to right: three spine cells and a tooth, the tooth under gate 3, the two cells
    // between the gates, the tooth under gate 6, and again three spine cells and a tooth. A
    // multiset is used because the order of the groups is not fixed.
    EXPECT_EQ(sizes, (std::multiset<size_t>{4, 1, 2, 1, 4}));
    for (const cell* gate : gen.gateList) {
        EXPECT_EQ(gate->connectedGroups.size(), 3u);
        EXPECT_EQ(gate->freeNum, -2);
        EXPECT_EQ(gate->spaceGroup, nullptr);
    }
    const auto* middle = gen.cellAt(4, 0)->spaceGroup;
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle, gen.cellAt(5, 0)->spaceGroup);
    EXPECT_EQ(middle->gates.size(), 2u) << "the middle group borders both gates";
    // 10 spine cells and 4 teeth make 14, less the 2 gates.
    EXPECT_EQ(gen.mainRegion.size(), 12u) << "the main region loses its gate cells";
}

TEST(Layout, CarvingCountsDepthFromTheStart) {
    LevelScene level;
    mapGenerator& gen = *level.gen;
    setGround(gen, {"#####", "#####", "#####", "#####", "#####"});
    Random::initState(99);
    gen.layoutFromHeights();
    EXPECT_EQ(leveltest::layoutProblems(gen, 2), "");
    EXPECT_EQ(gen.startCell->dist, 0);
    // The region has more than one cell, so the farthest lies at least one step from the start;
    // the one-cell region above gives 0.
    EXPECT_GT(gen.greatestDistance, 0);
}

} // namespace
} // namespace deeper
