/*
 * Box queries by comparing corners, which hold only while min is no greater than max on each axis.
 */
#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

// An axis-aligned box in world units.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // Boxes that merely touch count as intersecting: x ranges 0..1 and 1..2 meet at 1.
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
};

} // namespace deeper
