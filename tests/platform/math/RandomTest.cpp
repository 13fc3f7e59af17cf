/*
 * Pins the generator to exact outputs, so that a given seed or saved state keeps producing the
 * same sequence. Both range() overloads draw from the same word stream as next(), which is why the
 * tests can compare states as well as values.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// Reference values worked out by hand from the xorshift128 recurrence.
TEST(RandomSource, SeedingAndFirstWordsMatchTheRecurrence) {
    RandomSource r(42);
    EXPECT_EQ(r.state(), (RandomState{42u, 3107752595u, 1225807616u, 4076950273u}));
    EXPECT_EQ(r.next(), 4076870683u);
    EXPECT_EQ(r.next(), 2922739962u);
    EXPECT_EQ(r.next(), 1700172395u);
}

TEST(RandomSource, DrawsFollowThePinnedFormulas) {
    RandomSource ints(42);
    // Each result is min plus the word modulo the span: the first word for seed 42, 4076870683,
    // leaves 3 modulo 10.
    for (int expected : {3, 2, 5, 7, 4}) EXPECT_EQ(ints.range(0, 10), expected);

    RandomSource floats(42);
    // The low 23 bits of the same first word are 7195, and 7195 / 8388607 is about 0.000858.
    EXPECT_FLOAT_EQ(floats.range(0.0f, 1.0f), 0.0008577109547331929f);
    EXPECT_FLOAT_EQ(floats.range(0.0f, 1.0f), 0.41775447130203247f);
    EXPECT_FLOAT_EQ(floats.range(0.0f, 10.0f), 6.763433814048767f);

    RandomSource reversed(7); // max below min: min - (next mod (min - max))
    EXPECT_EQ(reversed.range(5, -3), 3);
}

TEST(RandomSource, EveryDrawConsumesOneStepEvenWhenEmpty) {
    RandomSource a(9);
    RandomSource b(9);
    EXPECT_EQ(a.range(4, 4), 4);
    EXPECT_FLOAT_EQ(a.range(2.0f, 2.0f), 2.0f);
    b.next();
    b.next();
    EXPECT_EQ(a.state(), b.state());
}

TEST(RandomSource, BothEndsOfAFloatRangeAreReachable) {
    RandomSource r;
    r.setState({0u, 0u, 0u, 0u}); // next() = 0 -> f = 0
    EXPECT_FLOAT_EQ(r.range(-1.0f, 1.0f), -1.0f);
    // A state whose next word has all low 23 bits set gives f = 1.
    for (uint32_t w = 0;; ++w) {
        RandomSource probe;
        probe.setState({0u, 0u, 0u, w});
        // next() advances the state, so a copy is tested and probe still has the matching word to
        // draw. With the first three words zero, the output is w ^ (w >> 19), which first fits at
        // w = 0x7FFFF0.
        RandomSource copy = probe;
        if ((copy.next() & 0x7FFFFFu) == 0x7FFFFFu) {
            EXPECT_FLOAT_EQ(probe.range(-1.0f, 1.0f), 1.0f);
            break;
        }
    }
}

TEST(RandomSource, ReplaysFromASavedState) {
    RandomSource r(1234);
    for (int i = 0; i < 17; ++i) r.next();
    const RandomState saved = r.state();
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(r.range(-100, 100));
    r.setState(saved);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.range(-100, 100), first[static_cast<size_t>(i)]);
}

TEST(RandomSource, IntegerRangeNeverReachesMax) {
    RandomSource r(5);
    for (int i = 0; i < 10000; ++i) {
        const int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
    }
}

} // namespace
} // namespace deeper
