#pragma once

#include <cstdint>

namespace deeper {

// The four words of a xorshift128 generator; saving and restoring them replays
// the same draws.
struct RandomState {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;
    bool operator==(const RandomState&) const = default;
};

// A seeded random source that gives the same numbers on every machine. Every
// draw consumes exactly one step of the generator.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) { initState(seed); }

    void initState(uint32_t seed);
    RandomState state() const { return state_; }
    void setState(const RandomState& state) { state_ = state; }

    uint32_t next();
    // [min, max); min when equal; for max < min a value in (max, min].
    int range(int min, int max);
    // [min, max], both ends reachable.
    float range(float min, float max);
    // [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    RandomState state_;
};

// The program's shared random source, as the game's statics use it.
class Random {
public:
    static RandomSource& source();
    static void initState(uint32_t seed) { source().initState(seed); }
    static RandomState state() { return source().state(); }
    static void setState(const RandomState& state) { source().setState(state); }
    static int Range(int min, int max) { return source().range(min, max); }
    static float Range(float min, float max) { return source().range(min, max); }
    static float value() { return source().value(); }
};

} // namespace deeper
