#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace touchart {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Signed distance from a point to a shape's edge, in the picture's own units
// (-1..1 across, y up): negative inside.
using Shape = std::function<float(Point)>;

// A square picture painted with anti-aliased shapes over a transparent ground.
// Each shape is laid over what is there; a colour may vary over the picture.
class Icon {
public:
    explicit Icon(int size);

    int size() const { return size_; }
    void fill(const Shape& shape, Rgba colour);
    void fill(const Shape& shape, const std::function<Rgba(Point)>& colour);
    bool writePng(const std::string& path) const;

private:
    int size_;
    std::vector<Rgba> pixels_; // row 0 at the top, straight alpha
};

// The shapes, by their distance functions.
Shape circle(Point centre, float radius);
Shape ring(Point centre, float radius, float width);
Shape segment(Point a, Point b, float width);
Shape roundedBox(Point centre, Point half, float corner);
// A convex polygon, its corners in order either way round.
Shape polygon(std::vector<Point> corners);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

} // namespace touchart
