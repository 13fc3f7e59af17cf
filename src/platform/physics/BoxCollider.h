#pragma once

#include "platform/physics/Collider.h"

namespace deeper {

class BoxCollider : public Collider {
public:
    const char* typeName() const override { return "BoxCollider"; }

    // Full size along the object's local axes.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

    void visitFields(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) override;

private:
    Vec3 size_{1.0f};
};

} // namespace deeper
