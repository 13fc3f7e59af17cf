/*
 * Produces repeatable draws: a seed fills four words, and each draw shifts them along by one.
 */
#include "platform/math/Random.h"

namespace deeper {

void RandomSource::initState(uint32_t seed) {
    state_.x = seed;
    // The added 1 keeps seed 0 from filling all four words with zero, a state xorshift never
    // leaves.
    state_.y = state_.x * 1812433253u + 1u;
    state_.z = state_.y * 1812433253u + 1u;
    state_.w = state_.z * 1812433253u + 1u;
}

uint32_t RandomSource::next() {
    const uint32_t t = state_.x ^ (state_.x << 11);
    state_.x = state_.y;
    state_.y = state_.z;
    state_.z = state_.w;
    state_.w = state_.w ^ (state_.w >> 19) ^ t ^ (t >> 8);
    return state_.w;
}

int RandomSource::range(int min, int max) {
    // Drawn before the bounds are compared, so equal bounds still use up a step.
    const uint32_t r = next();
    if (max > min) {
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + r % span);
    }
    if (max == min) return min;
    // range(5, 2) has span 3 and yields 5, 4 or 3.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - r % span);
}

float RandomSource::range(float min, float max) {
    const float f = static_cast<float>(next() & 0x7FFFFFu) / 8388607.0f;
    return min + (max - min) * f;
}

RandomSource& Random::source() {
    static RandomSource shared;
    return shared;
}

} // namespace deeper
