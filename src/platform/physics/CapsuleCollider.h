#pragma once

#include "platform/physics/Collider.h"

namespace deeper {

// A capsule along one local axis; height is the full length, caps included.
class CapsuleCollider : public Collider {
public:
    const char* typeName() const override { return "CapsuleCollider"; }

    enum Axis : int32_t { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int32_t direction() const { return direction_; }
    void setDirection(int32_t axis);

    void visitFields(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = Y; // 0 x, 1 y, 2 z
};

} // namespace deeper
