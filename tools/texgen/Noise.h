#pragma once

#include <cstdint>

namespace texgen {

// Integer hashing and value noise that repeats with a given period, so textures
// made from it tile. Pure integer and float arithmetic: the same bytes everywhere.
class Noise {
public:
    explicit Noise(uint32_t seed) : seed_(seed) {}

    uint32_t hash(int x, int y) const;
    // 0..1 for one lattice point.
    float cell(int x, int y) const { return static_cast<float>(hash(x, y) & 0xFFFFFFu) / 16777215.0f; }
    // Smooth noise in 0..1 at (x, y) measured in lattice cells; the lattice wraps
    // every `period` cells.
    float value(float x, float y, int period) const;
    // Sum of octaves, each twice as fine; 0..1.
    float fractal(float x, float y, int period, int octaves) const;

private:
    uint32_t seed_;
};

} // namespace texgen
