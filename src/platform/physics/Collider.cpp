#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/physics/ColliderRuntime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/backend/BulletConvert.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace deeper {

ColliderRuntime::ColliderRuntime() = default;
ColliderRuntime::~ColliderRuntime() = default;

Collider::Collider() = default;

Collider::~Collider() {
    // Leaving the world goes through onDisable; this only covers a collider torn
    // out some other way, so that Bullet never keeps a pointer to it.
    if (runtime_.world) runtime_.world->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (runtime_.world) runtime_.world->refreshCollider(*this);
}

void Collider::setCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    runtime_.shapeDirty = true;
    if (runtime_.world) runtime_.world->refreshCollider(*this);
}

bool Collider::inWorld() const { return runtime_.world != nullptr; }

PhysicsBody* Collider::attachedBody() const { return runtime_.body; }

void Collider::worldPoseInternal(Vec3& position, Quat& rotation) const {
    position = transform().transformPoint(center_);
    rotation = transform().rotation();
}

std::shared_ptr<btCollisionShape> Collider::shapeInternal(Vec3 scale) { return createShapeInternal(scale); }

bool Collider::ensureShapeInternal() {
    const Vec3 scale = glm::abs(transform().lossyScale());
    if (runtime_.shape && !runtime_.shapeDirty && scale == runtime_.shapeScale) return false;
    runtime_.shape = shapeInternal(scale);
    runtime_.shapeScale = scale;
    runtime_.shapeDirty = false;
    return true;
}

Bounds Collider::bounds() {
    // In the world the shape may only change through the world, which keeps
    // Bullet's pointers to it right.
    if (runtime_.world) {
        runtime_.world->syncTransforms();
    } else {
        ensureShapeInternal();
    }
    Vec3 position;
    Quat rotation;
    worldPoseInternal(position, rotation);
    btVector3 min;
    btVector3 max;
    runtime_.shape->getAabb(toBt(position, rotation), min, max);
    return Bounds{toVec3(min), toVec3(max)};
}

void Collider::visitFields(FieldVisitor& v) {
    // Data may change any setting of the shape; it is rebuilt when next built.
    runtime_.shapeDirty = true;
    field(v, "isTrigger", isTrigger_);
    field(v, "center", center_);
}

void Collider::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->addCollider(*this);
}

void Collider::onDisable() {
    if (runtime_.world) runtime_.world->removeCollider(*this);
}

void Collider::onDestroy() {
    // The exits this collider owes are delivered now: it will not be there to
    // name at the next step.
    if (PhysicsWorld* world = PhysicsWorld::current()) world->flushEndsInternal(*this);
}

} // namespace deeper
