/*
 * Checks that colliders loaded from a prefab file work like ones built in code, and that the debug
 * view outlines what is in the world. A prefab is loaded once as a template outside the world, and
 * Instantiate then makes copies whose colliders join it. Queries, collider counts and appended
 * debug lines show which shapes are present.
 */
#include "PhysicsFixture.h"

#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace deeper {
namespace {

using testing::PhysicsFixture;

class PhysicsData : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Component types and the layer name come before any load, because the prefab file refers
        // to its layer by name. Clearing the assets makes the load read from the data root set
        // here.
        registerPhysicsComponents();
        Layers::setName(8, "Items");
        Assets::clear();
        Assets::setDataRoot(DEEPER_SOURCE_DIR "/tests/platform/physics/files");
    }
};

TEST_F(PhysicsData, PrefabCopiesJoinTheWorldEachWithItsOwnShape) {
    auto prefab = Assets::load<Prefab>("prefabs/crate.json");
    EXPECT_EQ(prefab->root().layer, 8) << "data files name layers from the physics table";
    EXPECT_EQ(world.colliderCount(), 0u) << "templates stay out of the world";

    SceneObject& a = Instantiate(*prefab, scene, {0, 0, 0}, Quat{1, 0, 0, 0});
    SceneObject& b = Instantiate(*prefab, scene, {5, 0, 0}, Quat{1, 0, 0, 0});
    // Each copy brings two colliders, a solid box and a trigger, so two copies make four.
    EXPECT_EQ(world.colliderCount(), 4u);
    PhysicsBody* found = b.getComponent<PhysicsBody>();
    ASSERT_NE(found, nullptr);
    PhysicsBody& body = *found;
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(body.collisionDetection(), CollisionDetection::Continuous);
    // The body must point at the collider of its own copy, not at the template's or the other
    // copy's.
    EXPECT_EQ(body.collider(), b.getComponent<BoxCollider>());

    const uint32_t items = Layers::mask({"Items"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({5, 5, 0}, {0, -1, 0}, hit, 10.0f, items));
    EXPECT_EQ(hit.object(), &b);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f) << "the copied center offset";
    scene.destroyImmediate(a);
    ASSERT_TRUE(Physics::raycast({5, 5, 0}, {0, -1, 0}, hit, 10.0f, items)) << "the other copy keeps its own";
    EXPECT_EQ(world.colliderCount(), 2u);
    // The query asks for triggers explicitly and covers all layers, so it finds the solid box and
    // the trigger handle of the remaining copy.
    EXPECT_EQ(Physics::overlapSphere({5, 0, 0}, 0.05f, Layers::kAll, QueryTriggers::Collide).size(), 2u)
        << "the trigger handle came along";
}

TEST_F(PhysicsData, DebugViewDrawsEachColliderInItsColour) {
    box("wall", {0, 0, 0}, Vec3{1});
    box("volume", {3, 0, 0}, Vec3{1}).getComponent<BoxCollider>()->setTrigger(true);
    SceneObject& hidden = box("hidden", {6, 0, 0}, Vec3{1});
    hidden.setActive(false);
    // One line is already present, so an implementation that clears or overwrites the list fails
    // the count.
    std::vector<DebugLine> lines{DebugLine{}};
    world.appendDebugLines(lines);
    ASSERT_EQ(lines.size(), 1u + 24u) << "twelve edges a box, appended after what was there";
    // A unit box reaches 0.5 from its centre and the boxes stand 3 apart, so 0.51 catches all
    // edges of one box and none of its neighbour.
    auto near = [](const DebugLine& l, float x) {
        return std::fabs(l.from.x - x) <= 0.51f && std::fabs(l.to.x - x) <= 0.51f;
    };
    // Counting starts after the line put in beforehand, which is not part of any box.
    const auto yellow = std::count_if(lines.begin() + 1, lines.end(),
                                      [&](const DebugLine& l) { return near(l, 3) && l.color.b < 0.5f; });
    const auto grey = std::count_if(lines.begin() + 1, lines.end(),
                                    [&](const DebugLine& l) { return near(l, 0) && l.color.r == l.color.b; });
    EXPECT_EQ(yellow, 12);
    EXPECT_EQ(grey, 12);
}

} // namespace
} // namespace deeper
