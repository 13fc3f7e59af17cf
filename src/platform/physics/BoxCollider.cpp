/*
 * Builds a Bullet box from a full size and the object's scale, and asks for a rebuild when the
 * size changes.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Fields.h"
#include "platform/physics/backend/BulletConvert.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace deeper {

void BoxCollider::setSize(Vec3 size) {
    if (size_ == size) return;
    size_ = size;
    shapeChanged();
}

void BoxCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    field(v, "size", size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::createShapeInternal(Vec3 scale) {
    // Bullet takes half extents; the floor keeps a zero side solid.
    const Vec3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vec3{1e-4f});
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet's margin sits inside the box; thin walls need a thinner one.
    const float thinnest = std::min({half.x, half.y, half.z});
    // A half extent of 0.01 gives a margin of 0.005; from 0.08 up it stays 0.04.
    box->setMargin(std::min(0.04f, thinnest * 0.5f));
    return box;
}

} // namespace deeper
