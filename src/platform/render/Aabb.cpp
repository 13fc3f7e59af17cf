#include "platform/render/Aabb.h"

namespace deeper {

Aabb Aabb::transformed(const Mat4& m) const {
    // The centre moves; the extents grow by the absolute matrix (Arvo's method).
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0.0f};
    for (int col = 0; col < 3; ++col) {
        e += glm::abs(Vec3(m[col])) * extents[col];
    }
    return {c, e};
}

} // namespace deeper
