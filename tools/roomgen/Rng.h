#pragma once

#include <cstdint>

namespace roomgen {

// The generator's own dice (splitmix64): each template draws from a stream seeded
// by its name, so a template looks the same on every build.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // In [lo, hi].
    float range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
    }
    bool chance(float p) { return range(0.0f, 1.0f) < p; }

    static uint64_t seedOf(const char* text) {
        uint64_t h = 1469598103934665603ull;
        for (const char* c = text; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
        return h;
    }

private:
    uint64_t state_;
};

} // namespace roomgen
