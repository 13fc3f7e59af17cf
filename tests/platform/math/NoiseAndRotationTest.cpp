/*
 * Checks the noise, vector rotation and easing helpers against fixed numbers. Each test is a plain
 * call with its expected result, and nothing is shared between them.
 */
#include "platform/math/Perlin.h"
#include "platform/math/standartMethods.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

TEST(PerlinNoise, MatchesReferenceValues) {
    struct Case {
        float x, y, expected;
    };
    // Integer lattice points are 0 before mapping, so 0.5 after; the rest were
    // worked out from the reference permutation in double precision.
    const Case cases[] = {{3.0f, 5.0f, 0.5f},
                          {0.5f, 0.5f, 0.375f},
                          {1.25f, 3.75f, 0.39552116f},
                          {10.3f, 7.9f, 0.42233121f},
                          {-2.6f, 0.4f, 0.42848955f}};
    // The tolerance is absolute, because the expected values come from double precision and the
    // function works in float.
    for (const Case& c : cases) EXPECT_NEAR(perlinNoise(c.x, c.y), c.expected, 2e-6f) << c.x << "," << c.y;
}

TEST(StandartMethods, RotVectorTurnsAndKeepsLength) {
    const Vec3 turned = standartMethods::rotVector(eulerDegrees(0, 90, 0), {0, 0, 2});
    EXPECT_NEAR(turned.x, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    // Length 0.000001 falls under the normalising cutoff, so the result is compared exactly with
    // zero.
    const Vec3 tiny = standartMethods::rotVector(eulerDegrees(0, 90, 0), {0, 0, 0.000001f});
    EXPECT_EQ(tiny, Vec3(0.0f)) << "too short to normalise gives zero";
}

TEST(StandartMethods, EasingSmoothSquared) {
    // The halves mirror each other: 0.25 gives 2 * 0.25² = 0.125, and 0.75 gives 1 - 0.125 =
    // 0.875.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.0f, 1.0f}};
    for (auto [x, y] : cases) EXPECT_FLOAT_EQ(standartMethods::EasingSmoothSquared(x), y) << x;
}

} // namespace
} // namespace deeper
