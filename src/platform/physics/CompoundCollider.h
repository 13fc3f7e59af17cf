#pragma once

#include "platform/data/Assets.h"
#include "platform/physics/BoxSet.h"
#include "platform/physics/Collider.h"

namespace deeper {

// Many boxes as one collider: a room shell's floor, walls, ceiling and
// furniture in one shape. The boxes come from a shared BoxSet asset, so a copy
// of the collider costs one shared pointer, not a collider per box. Rays test
// each box exactly, like a BoxCollider.
class CompoundCollider : public Collider {
public:
    const char* typeName() const override { return "CompoundCollider"; }

    AssetRef<BoxSet> boxes;

    // Replaces the boxes (tests, shapes made in code).
    void setBoxes(std::shared_ptr<BoxSet> set);

    void visitFields(FieldVisitor& v) override;
    // None or an empty set gives a shape that touches nothing.
    std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) override;
    // Built once for the set and scale and shared by every collider naming them:
    // the doors of a level all stand with one shape, each room shell with one
    // for all its copies.
    std::shared_ptr<btCollisionShape> shapeInternal(Vec3 scale) override;
};

} // namespace deeper
