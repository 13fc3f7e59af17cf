#pragma once

#include "platform/physics/Collider.h"

namespace deeper {

class SphereCollider : public Collider {
public:
    const char* typeName() const override { return "SphereCollider"; }

    float radius() const { return radius_; }
    void setRadius(float radius);

    void visitFields(FieldVisitor& v) override;
    // The largest axis of the object's scale scales the radius.
    std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) override;

private:
    float radius_ = 0.5f;
};

} // namespace deeper
