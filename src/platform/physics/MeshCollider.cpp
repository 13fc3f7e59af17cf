/*
 * Builds a Bullet triangle mesh from a vertex list and index triples. The geometry is checked
 * first, then copied at the given scale into a store that the shape owns, because Bullet reads the
 * arrays in place rather than copying them.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>

namespace deeper {
namespace {

// The scaled copy of the geometry that Bullet reads from.
struct MeshStore {
    // The array below points into these two vectors, so they must not grow or be reassigned once
    // the mesh part is added.
    std::vector<btScalar> points;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

// A triangle mesh shape that owns the arrays it points into.
class OwnedMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base is set up before the member takes over the store. Moving the pointer leaves the
    // store at the same address, so the array given to the base stays valid.
    explicit OwnedMeshShape(std::unique_ptr<MeshStore> store)
        : btBvhTriangleMeshShape(&store->array, true), store_(std::move(store)) {}

private:
    std::unique_ptr<MeshStore> store_;
};

// Returns the end of a log sentence, or an empty string when the geometry is usable. Index 3 with
// three vertices gives "names vertex 3 of 3".
std::string checkMesh(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles) {
    if (triangles.empty()) return "has vertices but no triangles";
    if (triangles.size() % 3 != 0) return "has a triangle list whose length is not a multiple of 3";
    for (int32_t index : triangles) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            return "names vertex " + std::to_string(index) + " of " + std::to_string(vertices.size());
        }
    }
    return {};
}

} // namespace

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int32_t> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

void MeshCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    field(v, "vertices", vertices_);
    field(v, "triangles", triangles_);
}

std::unique_ptr<btCollisionShape> MeshCollider::createShapeInternal(Vec3 scale) {
    // Not given any geometry yet: nothing to report.
    if (vertices_.empty() && triangles_.empty()) return std::make_unique<btEmptyShape>();
    const std::string problem = checkMesh(vertices_, triangles_);
    if (!problem.empty()) {
        Log::error("MeshCollider on \"" + (attached() ? object().name : std::string("?")) + "\" " + problem);
        return std::make_unique<btEmptyShape>();
    }
    auto store = std::make_unique<MeshStore>();
    store->points.reserve(vertices_.size() * 3);
    for (Vec3 v : vertices_) {
        // The scale goes into the points themselves, so another scale needs a new shape.
        const Vec3 scaled = v * scale;
        store->points.insert(store->points.end(), {scaled.x, scaled.y, scaled.z});
    }
    store->indices.assign(triangles_.begin(), triangles_.end());
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(store->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(store->points.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    // Holds as long as Bullet is built with btScalar as float; the stride above follows btScalar
    // but this tag does not.
    part.m_vertexType = PHY_FLOAT;
    store->array.addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<OwnedMeshShape>(std::move(store));
}

} // namespace deeper
