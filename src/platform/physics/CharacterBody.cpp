/*
 * Sizes the upright capsule of a character in two forms: the plain one that createShapeInternal
 * returns, and one grown by the skin that sweepShape keeps for moves. Both start from
 * scaledCapsule. The grown one is cached, so whatever changes its sizes must reset it.
 */
#include "platform/physics/CharacterBody.h"

#include "platform/core/Fields.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace deeper {
namespace {

struct CapsuleSize {
    float radius;
    float cylinder; // the straight part between the caps
};

CapsuleSize scaledCapsule(float radius, float height, Vec3 scale) {
    const float r = std::max(std::fabs(radius) * std::max(scale.x, scale.z), 1e-3f);
    const float h = std::fabs(height) * scale.y;
    return CapsuleSize{r, std::max(h - 2.0f * r, 0.0f)};
}

} // namespace

void CharacterBody::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    sweepShape_.reset();
    shapeChanged();
}

void CharacterBody::setHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    sweepShape_.reset();
    shapeChanged();
}

void CharacterBody::setSkinWidth(float width) {
    // Only the sweep shape holds the skin, so the collider's own shape needs no rebuild.
    skinWidth_ = width;
    sweepShape_.reset();
}

void CharacterBody::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    field(v, "radius", radius_);
    field(v, "height", height_);
    field(v, "slopeLimit", slopeLimit_);
    field(v, "stepOffset", stepOffset_);
    field(v, "skinWidth", skinWidth_);
    // The visitor may have written the fields without the setters.
    sweepShape_.reset();
}

std::unique_ptr<btCollisionShape> CharacterBody::createShapeInternal(Vec3 scale) {
    const CapsuleSize size = scaledCapsule(radius_, height_, scale);
    return std::make_unique<btCapsuleShape>(size.radius, size.cylinder);
}

void CharacterBody::worldPoseInternal(Vec3& position, Quat& rotation) const {
    position = transform().transformPoint(center());
    rotation = Quat{1.0f, 0.0f, 0.0f, 0.0f};
}

btConvexShape& CharacterBody::sweepShape() {
    const Vec3 scale = glm::abs(transform().lossyScale());
    // A scale change passes no setter, so it is compared here.
    if (!sweepShape_ || scale != sweepScale_) {
        const CapsuleSize size = scaledCapsule(radius_, height_, scale);
        // Radius 0.5 and skin 0.08 give 0.58; with the cylinder unchanged, the caps also reach
        // 0.08 further at both ends.
        sweepShape_ = std::make_shared<btCapsuleShape>(size.radius + std::max(skinWidth_, 0.0f), size.cylinder);
        sweepScale_ = scale;
    }
    return *sweepShape_;
}

} // namespace deeper
