#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

// An axis-aligned box in world units, kept as centre and half size (the form
// culling wants). Physics keeps its own min/max Bounds; Aabb::fromMinMax takes one.
struct Aabb {
    Vec3 center{0.0f};
    Vec3 extents{0.0f}; // half the size

    static Aabb fromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const { return glm::all(glm::lessThanEqual(glm::abs(p - center), extents)); }
    // Whether the boxes share more than a face: two rooms' boxes that only touch do not.
    bool overlaps(const Aabb& o) const {
        return glm::all(glm::lessThan(glm::abs(o.center - center), o.extents + extents));
    }
    bool intersectsSphere(Vec3 p, float radius) const {
        Vec3 d = glm::max(glm::abs(p - center) - extents, Vec3(0.0f));
        return glm::dot(d, d) <= radius * radius;
    }
    // The box around this box after a transform (every corner taken).
    Aabb transformed(const Mat4& m) const;
};

} // namespace deeper
