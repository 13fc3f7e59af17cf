/*
 * Supplies a collider with a Bullet sphere sized by its radius and the object's scale; a changed
 * radius is reported through shapeChanged().
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Fields.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace deeper {

void SphereCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    field(v, "radius", radius_);
}

std::unique_ptr<btCollisionShape> SphereCollider::createShapeInternal(Vec3 scale) {
    const float largest = std::max({scale.x, scale.y, scale.z});
    // The lower bound keeps a zero radius or scale from producing an empty sphere.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * largest, 1e-4f));
}

} // namespace deeper
