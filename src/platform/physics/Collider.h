#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderRuntime.h"

#include <memory>

class btCollisionShape;

namespace deeper {

class PhysicsBody;
class PhysicsWorld;

// A shape on a scene object. It is in the physics world exactly while it is
// enabled and its object is active in the hierarchy, and it follows the
// object's transform: a static collider picks up moves at the next step or
// query, a body's collider moves with the body. A trigger reports what enters
// and leaves it and blocks nothing.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local units.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The world box around the shape as it stands now.
    Bounds bounds();
    bool inWorld() const;
    // The body that moves this collider, if a body on the same object carries it.
    PhysicsBody* attachedBody() const;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics world. A shape in the collider's own frame, for the given
    // world scale of its object.
    virtual std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) = 0;
    // The shape the collider stands with: by default one of its own, made by
    // createShapeInternal; a collider whose shape comes from a shared asset may
    // give one that others share too.
    virtual std::shared_ptr<btCollisionShape> shapeInternal(Vec3 scale);
    // Triangle meshes stay static; a body cannot carry them.
    virtual bool canBeCarriedInternal() const { return true; }
    // Where the shape's frame is in the world: by default the object's rotation
    // at the center offset.
    virtual void worldPoseInternal(Vec3& position, Quat& rotation) const;
    ColliderRuntime& runtimeInternal() { return runtime_; }
    const ColliderRuntime& runtimeInternal() const { return runtime_; }
    // Builds the shape if settings or the scale changed; true when it was rebuilt.
    bool ensureShapeInternal();

protected:
    // After a setting of the shape changed: rebuild it, in the world if there.
    void shapeChanged();

private:
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    // Held in the collider itself: a level makes thousands of colliders in one
    // frame, and a heap block for each cost more than the rest of the collider.
    ColliderRuntime runtime_;
};

} // namespace deeper
