#pragma once

#include "platform/physics/Collider.h"

#include <vector>

namespace deeper {

// Static triangle geometry, such as the walls and floors of a room in one
// collider. Triangles are index triples into the vertex list, wound so that
// their front faces look out of the solid: rays pass through back faces.
// Bodies cannot carry a mesh; it always stands still with its object.
class MeshCollider : public Collider {
public:
    const char* typeName() const override { return "MeshCollider"; }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int32_t>& triangles() const { return triangles_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int32_t> triangles);

    void visitFields(FieldVisitor& v) override;
    // Bad geometry (vertices without triangles, an index outside the vertex
    // list) is logged and gives a shape that touches nothing, as does none.
    std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) override;
    bool canBeCarriedInternal() const override { return false; }

private:
    std::vector<Vec3> vertices_;
    std::vector<int32_t> triangles_;
};

} // namespace deeper
