/*
 * Cuts a view-projection matrix into six inward-facing planes, then rejects a box or sphere as
 * soon as it lies wholly behind one.
 */
#include "platform/render/Frustum.h"

namespace deeper {

Frustum::Frustum(const Mat4& m) {
    // Gribb and Hartmann: rows of the matrix combined per clip plane.
    const Mat4 t = glm::transpose(m);
    // After the transpose t[i] is row i, since glm stores columns.
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
    for (Vec4& p : planes_) {
        // Unit normals make the plane sums true distances, comparable with a radius.
        float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::intersects(const Aabb& box) const {
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        // Half the box's size along n: extents (1, 2, 3) and n (0, 0, 1) reach 3.
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::intersectsSphere(Vec3 center, float radius) const {
    for (const Vec4& p : planes_) {
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    }
    return true;
}

} // namespace deeper
