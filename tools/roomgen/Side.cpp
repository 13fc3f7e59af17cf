/*
 * Turns a side's lateral, depth and height into world positions and boxes, by way of four unit
 * vectors picked by direction.
 */
#include "Side.h"

#include <algorithm>

namespace roomgen {
namespace {

V3 unitVector(int d) {
    switch (d) {
    case 0:
        return {0.0f, 0.0f, 1.0f};
    case 1:
        return {1.0f, 0.0f, 0.0f};
    case 2:
        return {0.0f, 0.0f, -1.0f};
    default:
        return {-1.0f, 0.0f, 0.0f};
    }
}

} // namespace

V3 Side::forward() const { return unitVector(d_); }
V3 Side::right() const { return unitVector((d_ + 1) % 4); }

V3 Side::at(float lateral, float depth, float y) const {
    return right() * lateral + forward() * depth + V3{0.0f, y, 0.0f};
}

void Side::box(float lat0, float lat1, float dep0, float dep1, float y0, float y1, V3& center, V3& size) const {
    const V3 a = at(lat0, dep0, y0);
    const V3 b = at(lat1, dep1, y1);
    // Opposite corners can swap order once turned: with d = 2, laterals 1 and 2 land at x = -1 and
    // -2. Sorting each axis keeps the size from going negative.
    const V3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const V3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    center = (lo + hi) * 0.5f;
    size = hi - lo;
}

} // namespace roomgen
