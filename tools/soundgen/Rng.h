#pragma once

#include "platform/math/Fnv1a.h"

#include <cstdint>
#include <string_view>

namespace soundgen {

// The generator's own random source (xorshift32), seeded per clip from the
// clip's name, so each clip comes out the same on every build and adding a clip
// never changes another.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    static Rng forName(std::string_view name) { return Rng(deeper::Fnv1a<uint32_t>::of(name)); }

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // [0, 1)
    double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }
    // [lo, hi)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // [-1, 1)
    double bipolar() { return unit() * 2.0 - 1.0; }
    // [0, count)
    int index(int count) { return count > 0 ? static_cast<int>(next() % static_cast<uint32_t>(count)) : 0; }

private:
    uint32_t state_;
};

} // namespace soundgen
