/*
 * Paints pictures in memory on a row-by-row grid of float colours and saves them as JPEG or as PNG
 * with transparency. Shapes work out how much of each pixel they cover and pass that to one
 * blending routine, so later shapes lie over earlier ones. The effects for light, grain, edge
 * darkening and tinting change the stored pixels directly, so they act on what has been drawn up
 * to that call. Colours may leave the 0 to 1 range in between; they are limited only when a file
 * is written. The noise functions at the end depend on nothing but their arguments, which keeps
 * grain repeatable.
 */
#include "Picture.h"

#include "CompactJpeg.h"
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <stb_image_write.h>

namespace notesart {

// t is not limited here: blend caps it at 1 before calling, while tint passes its amount through
// unchanged.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Picture::Picture(int width, int height, Rgb fill)
    : pixels_(static_cast<size_t>(width * height), fill), width_(width), height_(height) {}

// Coordinates outside the picture read the nearest edge pixel, so a caller may sample past the
// border.
Rgb Picture::get(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y * width_ + x)];
}

// Pixels outside the picture are dropped here, which is why the shapes can loop over bounds that
// run off the canvas.
void Picture::blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0.0f) return;
    Rgb& p = pixels_[static_cast<size_t>(y * width_ + x)];
    p = mix(p, c, std::min(a, 1.0f));
}

// Edges are not softened: every pixel the rectangle touches gets the full a. From x0 = 1.2 to x1 =
// 3.1, columns 1, 2 and 3 are filled.
void Picture::fillRect(float x0, float y0, float x1, float y1, Rgb c, float a) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) blend(x, y, c, a);
}

// Each stroke is centred on its edge, so the frame reaches w / 2 beyond the given rectangle.
void Picture::strokeRect(float x0, float y0, float x1, float y1, float w, Rgb c, float a) {
    line(x0, y0, x1, y0, w, c, a);
    line(x1, y0, x1, y1, w, c, a);
    line(x1, y1, x0, y1, w, c, a);
    line(x0, y1, x0, y0, w, c, a);
}

void Picture::line(float x0, float y0, float x1, float y1, float w, Rgb c, float a) {
    const float minX = std::min(x0, x1) - w, maxX = std::max(x0, x1) + w;
    const float minY = std::min(y0, y1) - w, maxY = std::max(y0, y1) + w;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y) {
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
            const float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
            // The nearest point on the segment, as a fraction of its length. The clamp gives the
            // line round ends, and a segment of no length becomes a dot instead of dividing by
            // zero.
            const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            const float ex = px - t * dx, ey = py - t * dy;
            const float d = std::sqrt(ex * ex + ey * ey);
            // Coverage fades over one pixel around the edge: with w = 2 it is full up to d = 0.5,
            // half at d = 1 and gone at d = 1.5.
            const float cover = std::clamp(w * 0.5f + 0.5f - d, 0.0f, 1.0f);
            blend(x, y, c, a * cover);
        }
    }
}

// dash must be above zero, since the loop advances by twice its value. Gaps are as long as dashes
// and the last dash is cut at the end: length 8 with dash 3 draws 0 to 3 and 6 to 8.
void Picture::dashedLine(float x0, float y0, float x1, float y1, float w, float dash, Rgb c, float a) {
    const float len = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    if (len <= 0.0f) return;
    for (float s = 0.0f; s < len; s += dash * 2.0f) {
        const float e = std::min(s + dash, len);
        line(x0 + (x1 - x0) * s / len, y0 + (y1 - y0) * s / len, x0 + (x1 - x0) * e / len, y0 + (y1 - y0) * e / len, w,
             c, a);
    }
}

void Picture::disc(float cx, float cy, float r, Rgb c, float a) { ellipse(cx, cy, r, r, c, a); }

void Picture::ring(float cx, float cy, float r, float w, Rgb c, float a) {
    for (int y = static_cast<int>(cy - r - w); y <= static_cast<int>(cy + r + w); ++y) {
        for (int x = static_cast<int>(cx - r - w); x <= static_cast<int>(cx + r + w); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Distance from the circle of radius r, so the band lies half inside and half outside
            // it.
            const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - r);
            blend(x, y, c, a * std::clamp(w * 0.5f + 0.5f - d, 0.0f, 1.0f));
        }
    }
}

void Picture::ellipse(float cx, float cy, float rx, float ry, Rgb c, float a) {
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y) {
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            // Turns the scaled radius back into pixels using the smaller radius. This is exact for
            // a circle and an estimate otherwise: with radii 10 and 5, a point 11 along the long
            // axis gives 0.5, not 1. Both radii must be non-zero.
            const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            blend(x, y, c, a * std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

// Adds light instead of blending, so overlapping glows build up and may pass 1. Halfway to the
// radius a quarter of strength is left.
void Picture::glow(float cx, float cy, float radius, Rgb c, float strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            if (d >= 1.0f) continue;
            const float k = (1.0f - d) * (1.0f - d) * strength;
            Rgb& p = pixels_[static_cast<size_t>(y * width_ + x)];
            p = {p.r + c.r * k, p.g + c.g * k, p.b + c.b * k};
        }
    }
}

// Takes x, y pairs and joins the last point to the first. A pixel is filled when a ray from its
// centre crosses the outline an odd number of times, so self-overlapping areas can stay empty; an
// empty list draws nothing.
void Picture::polygon(const std::vector<float>& xy, Rgb c, float a) {
    const size_t n = xy.size() / 2;
    for (int y = 0; y < height_; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = 0; x < width_; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // The first test passes only when the edge's ends lie on different sides of py, so
                // the division never meets yj == yi.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) blend(x, y, c, a);
        }
    }
}

void Picture::digits(const std::string& text, float x, float y, float h, float w, Rgb c, float a) {
    // Segments a b c d e f g, as in a seven-segment display.
    static const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Widths follow from the height: at h = 100 a digit is 55 wide and moves x on by 79.75, a
    // colon by 33, and any other character leaves a blank of 71.5.
    const float cw = h * 0.55f, half = h * 0.5f;
    for (const char ch : text) {
        if (ch == ':') {
            disc(x + cw * 0.25f, y + h * 0.3f, w * 0.6f, c, a);
            disc(x + cw * 0.25f, y + h * 0.7f, w * 0.6f, c, a);
            x += cw * 0.6f;
            continue;
        }
        if (ch < '0' || ch > '9') {
            x += cw * 1.3f;
            continue;
        }
        const unsigned s = kSegments[ch - '0'];
        const float l = x, r = x + cw, t = y, m = y + half, b = y + h;
        if (s & 0x01) line(l, t, r, t, w, c, a);
        if (s & 0x02) line(r, t, r, m, w, c, a);
        if (s & 0x04) line(r, m, r, b, w, c, a);
        if (s & 0x08) line(l, b, r, b, w, c, a);
        if (s & 0x10) line(l, m, l, b, w, c, a);
        if (s & 0x20) line(l, t, l, m, w, c, a);
        if (s & 0x40) line(l, m, r, m, w, c, a);
        x += cw * 1.45f;
    }
}

void Picture::grain(uint32_t seed, float amount) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // One offset for all three channels, between -amount / 2 and +amount / 2, so the grain
            // is grey.
            const float n = (hash01(seed, x, y) - 0.5f) * amount;
            Rgb& p = pixels_[static_cast<size_t>(y * width_ + x)];
            p = {p.r + n, p.g + n, p.b + n};
        }
    }
}

void Picture::vignette(float strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float dx = (static_cast<float>(x) / static_cast<float>(width_) - 0.5f) * 2.0f;
            const float dy = (static_cast<float>(y) / static_cast<float>(height_) - 0.5f) * 2.0f;
            // The squared distances sum to 2 in a corner and 1 at the middle of a side: strength
            // 0.4 leaves about 0.6 and 0.8 of the brightness there.
            const float k = std::max(0.0f, 1.0f - strength * (dx * dx + dy * dy) * 0.5f);
            Rgb& p = pixels_[static_cast<size_t>(y * width_ + x)];
            p = {p.r * k, p.g * k, p.b * k};
        }
    }
}

void Picture::tint(Rgb t, float amount) {
    for (Rgb& p : pixels_) {
        // The weights add up to 1, so a grey pixel keeps its own value as l.
        const float l = p.r * 0.3f + p.g * 0.59f + p.b * 0.11f;
        p = mix(p, {l * t.r, l * t.g, l * t.b}, amount);
    }
}

bool Picture::writeJpeg(const std::string& path) const {
    std::vector<unsigned char> bytes(static_cast<size_t>(width_ * height_ * 3));
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const auto to8 = [](float v) {
            return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        bytes[i * 3 + 0] = to8(pixels_[i].r);
        bytes[i * 3 + 1] = to8(pixels_[i].g);
        bytes[i * 3 + 2] = to8(pixels_[i].b);
    }
    if (!stbi_write_jpg(path.c_str(), width_, height_, 3, bytes.data(), kJpegQuality)) return false;
    std::string error;
    // Repacks the file just written at the same path. If that fails, the first JPEG stays on disk
    // although the result is false.
    if (jpegpack::compactJpeg(path, error)) return true;
    std::fprintf(stderr, "notesart: %s\n", error.c_str());
    return false;
}

bool Picture::writeCutOutPng(const std::string& path) const {
    std::vector<unsigned char> bytes(static_cast<size_t>(width_ * height_ * 4));
    const auto to8 = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        Rgb c = pixels_[i];
        // Transparency comes from brightness: black vanishes, and a brightest channel of a third
        // or more is opaque.
        const float alpha = std::clamp(std::max({c.r, c.g, c.b}) * 3.0f, 0.0f, 1.0f);
        // Dividing by alpha makes the colour come out as before over black: (0.2, 0.1, 0) gets
        // alpha 0.6 and red 0.333, and 0.333 × 0.6 is 0.2 again.
        if (alpha > 0.0f) c = {c.r / alpha, c.g / alpha, c.b / alpha};
        bytes[i * 4 + 0] = to8(c.r);
        bytes[i * 4 + 1] = to8(c.g);
        bytes[i * 4 + 2] = to8(c.b);
        bytes[i * 4 + 3] = to8(alpha);
    }
    return deeper::Image::writeCompactPng(path, width_, height_, 4, bytes);
}

float hash01(uint32_t seed, int x, int y) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    h *= 0x27D4EB2Du;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends included.
    return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f;
}

float valueNoise(uint32_t seed, float x, float y) {
    // floor, not a plain cast, keeps cells even below zero: -0.25 belongs to cell -1 with fraction
    // 0.75.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Easing the fractions flattens the slope at cell borders, so no creases show along the grid.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = hash01(seed, xi, yi), b = hash01(seed, xi + 1, yi);
    const float c = hash01(seed, xi, yi + 1), d = hash01(seed, xi + 1, yi + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

} // namespace notesart
