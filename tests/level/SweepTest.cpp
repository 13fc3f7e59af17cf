#include "LevelTestSupport.h"

#include "level/LevelMapPrinter.h"
#include "platform/data/Assets.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// Sanitized builds check a few hundred layouts, others thousands; the benchmark
// sweeps further.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSeedsPerLevel = 200;
#else
constexpr uint32_t kSeedsPerLevel = 1000;
#endif

// Every level size, many seeds, with the level scene's own numbers.
TEST(Sweep, EveryLayoutKeepsItsPromises) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    int checked = 0;
    for (int level = 0; level <= 10; ++level) {
        const LayoutSettings settings = levelLayoutSettings(level);
        for (uint32_t seed = 0; seed < kSeedsPerLevel; ++seed) {
            RandomSource random(seed * 7919u + static_cast<uint32_t>(level));
            const LevelLayout layout = layOutLevel(settings, random);
            const std::string problems = leveltest::layoutProblems(layout, settings);
            ASSERT_EQ(problems, "") << "level " << level << ", seed " << seed * 7919u + static_cast<uint32_t>(level);
            ASSERT_EQ(layout.space.size(), static_cast<size_t>(std::min(2 * level + 10, 30)));
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(11 * kSeedsPerLevel));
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
        RandomSource random(c.seed);
        const LevelLayout layout = layOutLevel(levelLayoutSettings(c.level), random);
        EXPECT_EQ(layout.layoutHash(), c.hash) << std::hex << "seed " << std::dec << c.seed << ", level " << c.level;
    }
}

} // namespace
} // namespace deeper
