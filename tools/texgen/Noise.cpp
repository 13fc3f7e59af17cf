/*
 * Turns lattice coordinates and a seed into repeatable pseudo-random numbers, then into smooth
 * noise. value blends the hashed numbers at the four corners around a point, and fractal sums
 * value at doubling frequencies. No state changes between calls, so results do not depend on call
 * order.
 */
#include "Noise.h"

#include <cmath>

namespace texgen {

uint32_t Noise::hash(int x, int y) const {
    uint32_t h = seed_ * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Noise::value(float x, float y, int period) const {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // Adding period before the second remainder keeps negative cells in range; period must be
    // positive.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    const float a = cell(wrap(x0), wrap(y0));
    const float b = cell(wrap(x0 + 1), wrap(y0));
    const float c = cell(wrap(x0), wrap(y0 + 1));
    const float d = cell(wrap(x0 + 1), wrap(y0 + 1));
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = a + (b - a) * sx;
    const float bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

float Noise::fractal(float x, float y, int period, int octaves) const {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    // Coordinates and period double together, so finer octaves repeat over the same stretch as the
    // first. At least one octave is needed, or total stays zero.
    for (int o = 0; o < octaves; ++o) {
        sum += value(x, y, period) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

} // namespace texgen
