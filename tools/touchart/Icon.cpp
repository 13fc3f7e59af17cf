/*
 * Paints shapes, given as signed distance functions, into a square RGBA picture and encodes it as
 * PNG. The shape builders return closures that hold their parameters by value, and unite and
 * subtract nest such closures into larger ones. Icon::fill calls the finished function at each
 * pixel centre, turns the distance into coverage and lays the colour over what earlier fills left,
 * so the order of fills matters.
 */
#include "Icon.h"

#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace touchart {

Icon::Icon(int size) : size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size)) {}

void Icon::fill(const Shape& shape, Rgba colour) {
    fill(shape, [colour](Point) { return colour; });
}

void Icon::fill(const Shape& shape, const std::function<Rgba(Point)>& colour) {
    const float pixel = 2.0f / static_cast<float>(size_);
    for (int row = 0; row < size_; ++row) {
        for (int column = 0; column < size_; ++column) {
            // Samples the pixel's centre, with y flipped because row 0 is the top. At size 256 a
            // pixel is 0.0078 units wide and column 0 sits at x = -0.996.
            const Point p{(static_cast<float>(column) + 0.5f) * pixel - 1.0f,
                          1.0f - (static_cast<float>(row) + 0.5f) * pixel};
            // A pixel's share of the shape: its edge blurred over one pixel.
            const float cover = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
            // An edge through the centre gives a cover of 0.5; half a pixel outside gives 0, and
            // the colour function is not called.
            if (cover <= 0.0f) continue;
            const Rgba c = colour(p);
            const float a = c.a * cover;
            Rgba& d = pixels_[static_cast<size_t>(row) * static_cast<size_t>(size_) + static_cast<size_t>(column)];
            // Straight alpha: colours are weighted by their alpha, then divided by the combined
            // one. Half-opaque paint on a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75.
            const float out = a + d.a * (1.0f - a);
            // Clear paint on a clear pixel would divide by zero below.
            if (out <= 0.0f) continue;
            d.r = (c.r * a + d.r * d.a * (1.0f - a)) / out;
            d.g = (c.g * a + d.g * d.a * (1.0f - a)) / out;
            d.b = (c.b * a + d.b * d.a * (1.0f - a)) / out;
            d.a = out;
        }
    }
}

bool Icon::writePng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : pixels_) {
        // Fully clear pixels carry no colour, so the file is the same on every run.
        const bool clear = byte(p.a) == 0;
        bytes.push_back(clear ? 0 : byte(p.r));
        bytes.push_back(clear ? 0 : byte(p.g));
        bytes.push_back(clear ? 0 : byte(p.b));
        bytes.push_back(byte(p.a));
    }
    return deeper::Image::writeCompactPng(path, size_, size_, 4, bytes);
}

Shape circle(Point centre, float radius) {
    return [=](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; };
}

// The radius runs along the middle of the band: 0.89 with width 0.085 covers 0.8475 to 0.9325.
Shape ring(Point centre, float radius, float width) {
    return [=](Point p) { return std::abs(std::hypot(p.x - centre.x, p.y - centre.y) - radius) - width * 0.5f; };
}

Shape segment(Point a, Point b, float width) {
    return [=](Point p) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        // The nearest spot on the line, held between the ends, which makes the caps round. Equal
        // ends have no direction, so t stays 0 and the shape is a disc.
        const float t = length2 > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) - width * 0.5f;
    };
}

Shape roundedBox(Point centre, Point half, float corner) {
    return [=](Point p) {
        // Measures from an inner box smaller by corner on each side, then takes corner off the
        // distance, which rounds the corners and keeps the outer size at half.
        const float qx = std::abs(p.x - centre.x) - half.x + corner;
        const float qy = std::abs(p.y - centre.y) - half.y + corner;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - corner;
    };
}

Shape polygon(std::vector<Point> corners) {
    // Either way round: the corners are turned counter-clockwise first.
    float area = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point a = corners[i];
        const Point b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // With y up, a negative area means clockwise corners, whose edge normals would point inward.
    if (area < 0.0f) std::reverse(corners.begin(), corners.end());
    return [corners = std::move(corners)](Point p) {
        // The farthest of the edges' half-planes: exact inside and along the
        // edges, which is all the blur of one pixel needs.
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i];
            const Point b = corners[(i + 1) % corners.size()];
            const float ex = b.x - a.x;
            const float ey = b.y - a.y;
            const float length = std::hypot(ex, ey);
            // A repeated corner makes an edge without direction, and dividing by its length would
            // spoil the maximum.
            if (length <= 0.0f) continue;
            // Outward normal of a counter-clockwise edge.
            d = std::max(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / length);
        }
        return d;
    };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Point p) { return std::min(a(p), b(p)); };
}

Shape subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so the maximum is negative only within a and
    // outside b.
    return [a = std::move(a), b = std::move(b)](Point p) { return std::max(a(p), -b(p)); };
}

} // namespace touchart
