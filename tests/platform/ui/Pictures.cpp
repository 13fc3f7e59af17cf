/*
 * Computes the test interface's textures pixel by pixel, so no image files are needed. Each
 * function makes a texture, derives every pixel from its position with the two helpers for noise
 * and soft steps, calls apply once all pixels are set, and returns the texture to the caller.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace deeper::testing {

namespace {

// A small deterministic hash for grain.
float grain(int x, int y) {
    // Unsigned arithmetic, so overflow wraps as defined and a pixel gets the same grain on each
    // run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Gives 0 up to e0, 1 from e1 on and an S-shaped rise between, 0.5 halfway. e0 and e1 must differ,
// or the division is by zero.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

std::shared_ptr<Texture> framePicture(int size, int border) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance in pixels to the nearest side, 0 on the outermost ring. With border 6,
            // rings 2 to 5 fall from 0.6 to 0.45 before the grain, and the face inside them starts
            // at 0.55 or a little more.
            const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            float v = 0.55f + 0.1f * (static_cast<float>(y) / static_cast<float>(size));
            if (edge == 0) v = 0.15f;     // dark outline
            else if (edge == 1) v = 1.0f; // lit rim
            else if (edge < border) v = 0.7f - 0.05f * static_cast<float>(edge);
            v += (grain(x, y) - 0.5f) * 0.06f;
            t->setPixel(x, y, Color(v, v, v, 1.0f));
        }
    }
    t->apply();
    return t;
}

std::shared_ptr<Texture> discPicture(int size, float ringThickness) {
    auto t = std::make_shared<Texture>(size, size);
    // The spare pixel keeps the soft edge inside the picture: size 64 gives r = 31, opaque up to
    // 30 and gone at 31.5. size must be above 2, as r is a divisor below.
    const float r = static_cast<float>(size) * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(size) * 0.5f;
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(size) * 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = 1.0f - smooth(r - 1.0f, r + 0.5f, d);
            if (ringThickness > 0.0f) a *= smooth(r - ringThickness - 1.0f, r - ringThickness + 0.5f, d);
            const float shade = 0.8f + 0.2f * (dy / r);
            t->setPixel(x, y, Color(shade, shade, shade, a));
        }
    }
    t->apply();
    return t;
}

std::shared_ptr<Texture> backdropPicture(int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width) - 0.5f;
            const float v = static_cast<float>(y) / static_cast<float>(height) - 0.5f;
            const float vignette = 1.0f - smooth(0.1f, 0.75f, std::sqrt(u * u * 1.4f + v * v * 2.0f));
            // A cold light falling from the upper left, as through a broken ceiling.
            const float shaft = std::exp(-std::pow((u + 0.3f) + (v - 0.5f) * 0.6f, 2.0f) * 40.0f) * (v + 0.5f);
            const float n = (grain(x, y) - 0.5f) * 0.025f;
            // Stays above 0 even in the darkest corner: vignette and shaft are at least 0, and the
            // grain takes at most 0.0125 from 0.02.
            const float base = 0.02f + 0.05f * vignette + 0.06f * shaft + n;
            t->setPixel(x, y, Color(base * 0.85f, base * 0.95f, base * 1.1f, 1.0f));
        }
    }
    t->apply();
    return t;
}

std::shared_ptr<Texture> documentPicture(int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float v = 0.78f + (grain(x, y) - 0.5f) * 0.08f;
            const bool margin = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
            if (!margin && y % 9 == 0 && x > 10 && x < width - 10) v -= 0.25f; // ruled lines
            const int thirdAcross = width * 2 / 3;
            const int thirdDown = height / 3;
            const float sx = static_cast<float>(x - thirdAcross);
            const float sy = static_cast<float>(y - thirdDown);
            // The radius is about 11.8 pixels whatever the sheet's size, while the centre moves
            // with the width and height.
            if (sx * sx + sy * sy < 140.0f) v -= 0.2f; // a stain
            const float a = margin ? 0.0f : 1.0f;
            t->setPixel(x, y, Color(v, v * 0.94f, v * 0.82f, a));
        }
    }
    t->apply();
    return t;
}

} // namespace deeper::testing
