/*
 * Checks how StaticBatch::combine merges the parts of a room into one mesh per shared material.
 * Each test fills a Room through add, passes its root and parts to combine, then looks at the
 * returned number of batches, at which parts were switched off and at the merged meshes found by
 * Room::batches. Parts with a material of their own or a transparent one must be left as they
 * were. The root is moved and turned, so vertices merged in the wrong space would show up as wrong
 * bounds.
 */
#include "platform/render/StaticBatch.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace deeper {
namespace {

// A room of parts at known places under a root that is itself moved and turned,
// so merged vertices must come out in the root's space.
struct Room {
    Room() {
        root.transform().setPosition({10.0f, 0.0f, 0.0f});
        root.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        concrete->setColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    // Hangs the part under the root and notes it in parts, in the order of the calls; the tests
    // rely on that order when they index parts.
    MeshRenderer& add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vec3 local,
                      Vec3 scale = Vec3(1.0f)) {
        SceneObject& o = scene.create("Part", &root);
        o.transform().setLocalPosition(local);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = AssetRef<Mesh>(mesh);
        r.setSharedMaterial(material);
        parts.push_back(&r);
        return r;
    }
    // Finds the merged objects by the name combine gives them among the root's direct children.
    // Before combine has run the list is empty.
    std::vector<MeshRenderer*> batches() const {
        std::vector<MeshRenderer*> out;
        for (Transform* child : root.transform().children()) {
            if (child->object().name == "Static batch") out.push_back(child->object().getComponent<MeshRenderer>());
        }
        return out;
    }

    Scene scene;
    // Must stay below scene, because members are set up in the order they are declared and this
    // one is created inside it.
    SceneObject& root = scene.create("Room");
    std::shared_ptr<Material> concrete = std::make_shared<Material>("concrete");
    std::shared_ptr<Material> metal = std::make_shared<Material>("metal");
    std::shared_ptr<Mesh> cube = Mesh::box(Vec3(1.0f));
    std::vector<MeshRenderer*> parts;
};

TEST(StaticBatch, PartsSharingAMaterialDrawAsOneMeshInTheRootsSpace) {
    Room room;
    room.add(room.cube, room.concrete, {0.0f, 0.0f, 0.0f});
    room.add(room.cube, room.concrete, {3.0f, 0.0f, 0.0f});
    room.add(room.cube, room.metal, {0.0f, 2.0f, 0.0f});
    const Aabb before = room.parts[1]->bounds();

    // Two materials give two batches, even though metal has only one part. The concrete batch
    // comes first below, as its parts were added first.
    EXPECT_EQ(StaticBatch::combine(room.root, room.parts), 2);
    const std::vector<MeshRenderer*> batches = room.batches();
    ASSERT_EQ(batches.size(), 2u);
    for (MeshRenderer* part : room.parts) EXPECT_FALSE(part->enabled()) << "a merged part no longer draws";
    const MeshRenderer& walls = *batches[0];
    EXPECT_EQ(walls.drawMaterial(0), room.concrete) << "the shared material, no copy";
    EXPECT_EQ(walls.mesh->vertices().size(), 2 * room.cube->vertices().size());
    EXPECT_EQ(walls.mesh->indices().size(), 2 * room.cube->indices().size());
    ASSERT_EQ(walls.mesh->submeshes.size(), 1u);
    EXPECT_EQ(batches[1]->mesh->vertices().size(), room.cube->vertices().size());
    // The merged walls cover both cubes where they stood in the world.
    const Aabb merged = walls.bounds();
    const Vec3 lo = merged.center - merged.extents;
    const Vec3 hi = merged.center + merged.extents;
    const Vec3 partLo = before.center - before.extents;
    const Vec3 partHi = before.center + before.extents;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(lo[axis], partLo[axis] + 1e-4f);
        EXPECT_GE(hi[axis], partHi[axis] - 1e-4f);
    }
    // The cubes span 4 by 1 on the ground, from -0.5 to 3.5 along the root's x. The quarter turn
    // swaps the axes, giving extents of 0.5 and 2, and 0.5 * 2 * 4 = 4 is the ground area
    // whichever axis is the long one.
    EXPECT_NEAR(merged.extents.x * merged.extents.z * 4.0f, 4.0f, 1e-3f) << "two unit cubes three apart, turned";
}

TEST(StaticBatch, PartsThatGlowAloneOrBlendStayOnTheirOwn) {
    Room room;
    auto glass = std::make_shared<Material>("glass");
    glass->transparent = true;
    MeshRenderer& lamp = room.add(room.cube, room.metal, {0.0f, 2.8f, 0.0f});
    // Called for its side effect: asking for the material gives this renderer a copy of its own,
    // so it no longer shares metal and combine must pass it over.
    lamp.material(); // its own copy, to glow or go dark by itself
    // Blended surfaces are normally drawn sorted by distance, each on its own, which a merged mesh
    // would prevent.
    MeshRenderer& window = room.add(room.cube, glass, {1.0f, 1.0f, 0.0f});
    room.add(room.cube, room.concrete, {0.0f, 0.0f, 0.0f});

    EXPECT_EQ(StaticBatch::combine(room.root, room.parts), 1);
    EXPECT_TRUE(lamp.enabled());
    EXPECT_TRUE(window.enabled());
    EXPECT_FALSE(room.parts[2]->enabled());
}

TEST(StaticBatch, AMirroredPartKeepsItsFacesOutward) {
    Room room;
    // A scale of -1 on one axis reverses the winding. A triangle (0,0), (1,0), (0,1) has a cross
    // product of +1 along z; with x mirrored the second corner is (-1,0) and the product is -1,
    // while the normal along z stays the same. The merge has to swap the corner order to make up
    // for it.
    room.add(room.cube, room.concrete, {0.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 1.0f});
    ASSERT_EQ(StaticBatch::combine(room.root, room.parts), 1);
    const Mesh& mesh = *room.batches()[0]->mesh;
    // Every triangle winds counter-clockwise about its vertices' normal, as in the
    // original cube, although the mirror turned its coordinates inside out.
    for (size_t i = 0; i + 2 < mesh.indices().size(); i += 3) {
        const MeshVertex& a = mesh.vertices()[mesh.indices()[i]];
        const MeshVertex& b = mesh.vertices()[mesh.indices()[i + 1]];
        const MeshVertex& c = mesh.vertices()[mesh.indices()[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        const Vec3 cubeFace = glm::cross(room.cube->vertices()[room.cube->indices()[1]].position -
                                             room.cube->vertices()[room.cube->indices()[0]].position,
                                         room.cube->vertices()[room.cube->indices()[2]].position -
                                             room.cube->vertices()[room.cube->indices()[0]].position);
        // The sign comes from the original cube's first triangle, so the test asks for the same
        // winding as the source mesh and does not fix a convention itself. The product below is
        // positive when both agree.
        const float cubeSign = glm::dot(cubeFace, room.cube->vertices()[room.cube->indices()[0]].normal);
        EXPECT_GT(glm::dot(face, a.normal) * cubeSign, 0.0f) << "triangle " << i / 3;
    }
}

} // namespace
} // namespace deeper
