/*
 * Keeps a square picture as one row-major array of float colours and turns it into 8-bit PNG
 * bytes. Pixel reads and writes both send their coordinates through wrap, so blend and fillRect
 * carry over the edges without checks of their own. Channels are not clamped until writePng, so
 * they may pass 1 in between.
 */
#include "Canvas.h"

#include "platform/render/Image.h"

#include <algorithm>
#include <cstdint>

namespace texgen {

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Canvas::Canvas(int size, Rgb fill)
    : size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), fill) {}

int Canvas::wrap(int v) const {
    // The remainder keeps the sign of v: with size_ 128, -1 gives -1 and needs size_ added to land
    // on 127.
    const int m = v % size_;
    return m < 0 ? m + size_ : m;
}

Rgb Canvas::get(int x, int y) const {
    return pixels_[static_cast<size_t>(wrap(y)) * static_cast<size_t>(size_) + static_cast<size_t>(wrap(x))];
}

void Canvas::set(int x, int y, Rgb c) {
    pixels_[static_cast<size_t>(wrap(y)) * static_cast<size_t>(size_) + static_cast<size_t>(wrap(x))] = c;
}

void Canvas::blend(int x, int y, Rgb c, float a) { set(x, y, mix(get(x, y), c, std::clamp(a, 0.0f, 1.0f))); }

// x1 and y1 are left out, so rectangles that share an edge do not blend the same pixels twice.
void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgb c, float a) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, c, a);
}

bool Canvas::writePng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 3);
    // Never negative once clamped, so adding a half and truncating rounds.
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings)
    };
    for (const Rgb& p : pixels_) {
        bytes.push_back(channel(p.r));
        bytes.push_back(channel(p.g));
        bytes.push_back(channel(p.b));
    }
    return deeper::Image::writeCompactPng(path, size_, size_, 3, bytes);
}

} // namespace texgen
