#include "LevelTestSupport.h"

#include "level/LevelMapPrinter.h"
#include "platform/data/Assets.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// Sanitized builds check a few hundred layouts, others thousands; the benchmark
// sweeps further. Door copies are the slow part, so every fifth layout has them.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSeedsPerLevel = 40;
#else
constexpr uint32_t kSeedsPerLevel = 1000;
#endif

// Every level size, many seeds, with the level's own scene data.
TEST(Sweep, EveryLayoutKeepsItsPromises) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Scene scene("level");
    mapGenerator& gen = createLevelGenerator(scene);
    const std::vector<Ref<SceneObject>> templates = gen.monster;
    const Ref<SceneObject> door = gen.door;
    int checked = 0;
    for (int level = 0; level <= 10; ++level) {
        mapGenerator::difficulty = level;
        for (uint32_t seed = 0; seed < kSeedsPerLevel; ++seed) {
            gen.monster = templates;
            gen.door = seed % 5 == 0 ? door : Ref<SceneObject>{};
            Random::initState(seed * 7919u + static_cast<uint32_t>(level));
            gen.GenLayout();
            scene.flushDestroys();
            const std::string problems = leveltest::layoutProblems(gen, gen.transitionMinFreeSpace);
            ASSERT_EQ(problems, "") << "level " << level << ", seed " << seed * 7919u + static_cast<uint32_t>(level);
            ASSERT_EQ(gen.space.size(), static_cast<size_t>(std::min(2 * level + 10, 30)));
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(11 * kSeedsPerLevel));
    mapGenerator::difficulty = 0;
}

// The same seed gives the same level on every run and every machine; a change
// here changes every level players have seen, so it must be on purpose.
TEST(Sweep, GoldenLayouts) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    const struct {
        uint32_t seed;
        int level;
        uint64_t hash;
    } cases[] = {
        {1, 0, 0x286566d0a8f6d315ull},
        {42, 3, 0xf1bb1f61dc988142ull},
        {20240601, 10, 0x0184893f91408818ull},
    };
    for (const auto& c : cases) {
        Scene scene("level");
        mapGenerator& gen = createLevelGenerator(scene);
        mapGenerator::difficulty = c.level;
        Random::initState(c.seed);
        gen.GenLayout();
        EXPECT_EQ(gen.layoutHash(), c.hash) << std::hex << "seed " << std::dec << c.seed << ", level " << c.level;
    }
    mapGenerator::difficulty = 0;
}

} // namespace
} // namespace deeper
