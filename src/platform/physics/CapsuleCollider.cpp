/*
 * Builds a Bullet capsule along one local axis; a setter given a new value calls shapeChanged, and
 * createShapeInternal works out the scaled sizes anew.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Fields.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace deeper {

void CapsuleCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int32_t axis) {
    if (direction_ == axis) return;
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    field(v, "radius", radius_);
    field(v, "height", height_);
    field(v, "direction", direction_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShapeInternal(Vec3 scale) {
    // An axis outside 0..2 from data falls back to the upright capsule.
    const int axis = direction_ >= X && direction_ <= Z ? direction_ : Y;
    const float along = scale[axis];
    // The cross-section stays round, so the larger of the two other scales wins; the remainder
    // wraps axis 2 to 0 and 1.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::max(std::fabs(radius_) * across, 1e-4f);
    // Bullet wants the part between the caps: height 2 and radius 0.5 at scale 1 give 1, and a
    // height below two radii leaves a sphere.
    const float cylinder = std::max(std::fabs(height_) * along - 2.0f * radius, 0.0f);
    switch (axis) {
    case X:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case Z:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

} // namespace deeper
