// The clips the build synthesises: all there, playable, sensible, and the same
// bytes every time.
#include "ClipCatalogue.h"

#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace deeper {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(DEEPER_ASSET_DIR) / "sounds";

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GeneratedSounds, EveryClipIsBuiltPlayableAndSoundsLikeSomething) {
    size_t total = 0;
    for (const soundgen::ClipRecipe& recipe : soundgen::clipCatalogue()) {
        SCOPED_TRACE(recipe.name);
        const std::filesystem::path file = kSounds / soundgen::clipFileName(recipe);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::vector<uint8_t> bytes = readFile(file);
        total += bytes.size();
        const auto clip = AudioClip::fromBytes(bytes, file.string());
        // Vorbis keeps the exact length, which a loop's seam depends on.
        soundgen::Rng rng = soundgen::Rng::forName(recipe.name);
        EXPECT_EQ(clip->frames(), recipe.render(rng).size());
        EXPECT_EQ(clip->channels(), 1) << "mono, so the game can place it in space";
        EXPECT_TRUE(clip->frequency() == 22050 || clip->frequency() == 11025);
        EXPECT_GE(clip->length(), 0.05);
        EXPECT_LE(clip->length(), 10.0);

        const auto& s = clip->samples();
        int peak = 0;
        size_t atFullScale = 0;
        double energy = 0.0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            atFullScale += std::abs(static_cast<int>(v)) >= 32767;
            energy += static_cast<double>(v) * v;
        }
        EXPECT_GT(peak, 32767 * 0.3) << "loud enough to hear";
        EXPECT_LE(atFullScale, 2u) << "not clipped";
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 32767 * 0.01) << "more than a blip";

        if (recipe.loops) {
            // The seam is no bigger a step than the sound makes anyway.
            std::vector<int> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
            std::sort(steps.begin(), steps.end());
            const int typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(s.front() - s.back()), typical);
        } else {
            // One-shots start and end quietly, without a click.
            EXPECT_LT(std::abs(s.back()), 200);
        }
    }
    // The whole set stays small enough to ship inside a phone game.
    EXPECT_LT(total, 1536u * 1024);
    RecordProperty("total_bytes", static_cast<int>(total));
}

TEST(GeneratedSounds, TheBuildWroteExactlyWhatTheGeneratorMakes) {
    for (const soundgen::ClipRecipe& recipe : soundgen::clipCatalogue()) {
        const std::vector<uint8_t> rendered = soundgen::renderClipBytes(recipe);
        EXPECT_EQ(rendered, soundgen::renderClipBytes(recipe)) << recipe.name << " differs between two renders";
        EXPECT_EQ(rendered, readFile(kSounds / soundgen::clipFileName(recipe)))
            << recipe.name << " differs from the built file";
    }
}

} // namespace
} // namespace deeper
