#pragma once

#include "platform/render/Aabb.h"

#include <array>

namespace deeper {

// The six planes of a view volume, from a view-projection matrix.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    // True when the box lies at least partly inside (conservative near corners).
    bool intersects(const Aabb& box) const;
    bool intersectsSphere(Vec3 center, float radius) const;

private:
    std::array<Vec4, 6> planes_; // inside where dot(plane.xyz, p) + plane.w >= 0
};

} // namespace deeper
