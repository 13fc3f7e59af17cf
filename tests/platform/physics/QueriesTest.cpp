/*
 * Checks raycasts, sphere overlaps and collider bounds against small scenes whose hit distances
 * can be worked out by hand. Tests place objects with the fixture's box() or scene.create() and
 * query at once. None of them runs a frame, so every result depends on colliders being registered,
 * moved and removed without a physics step. The fixture supplies a fresh scene and world and
 * resets the layers for each test.
 */
#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace deeper {
namespace {

using testing::expectNear;
using testing::PhysicsFixture;

class Queries : public PhysicsFixture {};

// A wall between the eye at the origin and a target 10 units along +z.
struct SightCase {
    // Printed when the case fails, so it reads as the rule being checked.
    const char* name;
    int wallLayer;
    uint32_t mask;
    // Name of the object expected to be nearest among those the mask lets through.
    const char* firstHit;
};

TEST_F(Queries, RaysAreBlockedOnlyByCollidersOnTheirMask) {
    // The table below calls Physics::defaultLayers() while it is being built, so layer 8 must have
    // its name by then.
    Layers::setName(8, "Glass");
    const SightCase cases[] = {
        {"a wall on Default blocks Default rays", Layers::kDefault, Layers::bit(Layers::kDefault), "wall"},
        {"a wall on another layer does not", 8, Layers::bit(Layers::kDefault), "target"},
        {"default layers skip Ignore Raycast", Layers::kIgnoreRaycast, Physics::defaultLayers(), "target"},
        {"every layer includes Ignore Raycast", Layers::kIgnoreRaycast, Layers::kAll, "wall"},
        {"default layers include named layers", 8, Physics::defaultLayers(), "wall"},
    };
    // The wall's near face is at 4.9 and the target's at 9.5, both within the ray's 15 units. The
    // name of the hit object alone therefore tells whether the wall was skipped.
    box("target", {0, 0, 10}, Vec3{1});
    SceneObject& wall = box("wall", {0, 0, 5}, {4, 4, 0.2f});
    for (const SightCase& c : cases) {
        // The same wall changes layer between rays with no step in between, so each ray has to see
        // the current layer.
        wall.layer = c.wallLayer;
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 15.0f, c.mask)) << c.name;
        EXPECT_EQ(hit.object()->name, c.firstHit) << c.name;
    }
}

TEST_F(Queries, HitReportsPointNormalAndDistanceWithinTheMaximumLength) {
    // The wall hangs under a turned, scaled room: the collider follows the chain.
    SceneObject& room = scene.create("room");
    room.transform().setPosition({10, 0, 0});
    room.transform().setLocalRotation(eulerDegrees(0, 90, 0));
    room.transform().setLocalScale(Vec3{2.0f});
    // The position is in world space although the wall has a parent. Its local x extent of 1 is
    // doubled by the room and turned onto world z, so the near face lies at 5 - 1 = 4.
    box("wall", {10, 0, 5}, {1, 1, 0.5f}, 0, &room); // 2 x 2 x 1 in the world, turned a quarter
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 4 world units,
    // not 2 multiples of the direction.
    ASSERT_TRUE(Physics::raycast({10, 0, 0}, {0, 0, 2}, hit, 15.0f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    expectNear(hit.point, {10, 0, 4});
    expectNear(hit.normal, {0, 0, -1});
    // 3.9 stops just short of the face at 4, while an unlimited length still reaches it.
    EXPECT_FALSE(Physics::raycast({10, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_TRUE(Physics::raycast({10, 0, 0}, {0, 0, 1}, Physics::kInfinity));
}

TEST_F(Queries, RayStartingInsideAColliderPassesOutOfIt) {
    box("far", {0, 0, 8}, Vec3{1});
    SceneObject& shell = scene.create("shell");
    shell.addComponent<BoxCollider>().setSize(Vec3{2});
    auto& sphere = shell.addComponent<SphereCollider>();
    auto& capsule = shell.addComponent<CapsuleCollider>();
    // All three shapes sit on one object, so each pass enables just one of them; otherwise another
    // shape could answer for the one being tested.
    for (Collider* inside : std::vector<Collider*>{shell.getComponent<BoxCollider>(), &sphere, &capsule}) {
        for (Collider* c : shell.getComponentsInChildren<Collider>()) c->setEnabled(c == inside);
        RaycastHit hit;
        // The start is 0.2 above the centre, still inside the shape, and the ray still meets
        // "far", which reaches 0.5 above the axis.
        ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {0, 0, 1}, hit)) << inside->typeName();
        EXPECT_EQ(hit.object()->name, "far") << inside->typeName();
        // The same ray from z = -5 must stop at the shell, which proves the shape is enabled and
        // can be hit at all.
        ASSERT_TRUE(Physics::raycast({0, 0.2f, -5}, {0, 0, 1}, hit)) << inside->typeName();
        EXPECT_EQ(hit.object()->name, "shell") << "from outside it is hit: " << inside->typeName();
    }
}

TEST_F(Queries, TriggersAreHitOnlyWhenAsked) {
    box("wall", {0, 0, 6}, Vec3{1});
    // The trigger's near face is at 2.5 and the wall's at 5.5, so the trigger would win if the
    // default query counted it.
    box("volume", {0, 0, 3}, Vec3{1}).getComponent<BoxCollider>()->setTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name, "wall");
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 15.0f, Physics::defaultLayers(), QueryTriggers::Collide));
    EXPECT_EQ(hit.object()->name, "volume");
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 3}, 0.1f).empty());
    EXPECT_EQ(Physics::overlapSphere({0, 0, 3}, 0.1f, Layers::kAll, QueryTriggers::Collide).size(), 1u);
}

TEST_F(Queries, RaycastAllListsEachColliderOnceNearestFirst) {
    // Created out of order, so the sorted result cannot come from the order of creation. "aside"
    // spans x from 4.5 to 5.5 and is missed by the ray along x = 0.
    box("c", {0, 0, 9}, Vec3{1});
    box("a", {0, 0, 3}, Vec3{1});
    box("b", {0, 0, 6}, Vec3{1});
    box("aside", {5, 0, 6}, Vec3{1});
    const auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.object()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // The second hit is "b", centred at 6 with half a unit of depth: 6 - 0.5 = 5.5.
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(Queries, DegenerateRaysHitNothing) {
    // The wall fills -5 to 5 on each axis, so a sound ray from z = -20 along +z would hit it after
    // 15 units. Each call below spoils one argument: a zero or NaN direction, a NaN origin, a
    // negative length.
    box("wall", {0, 0, 0}, Vec3{10});
    const Vec3 nan{std::nanf(""), 0, 0};
    EXPECT_FALSE(Physics::raycast({0, 0, -20}, {0, 0, 0}));
    EXPECT_FALSE(Physics::raycast({0, 0, -20}, nan));
    EXPECT_FALSE(Physics::raycast(nan, {0, 0, 1}));
    EXPECT_FALSE(Physics::raycast({0, 0, -20}, {0, 0, 1}, -1.0f));
    EXPECT_TRUE(Physics::overlapSphere(nan, 1.0f).empty());
}

TEST_F(Queries, MovedAndSwitchedCollidersAreSeenByTheNextQuery) {
    // Rooms are placed after they are built and switched on and off around the player.
    SceneObject& room = scene.create("room");
    box("wall", {0, 0, 5}, Vec3{1}, 0, &room);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 15.0f));
    // Only the parent moves; the wall keeps its local offset and ends up at (30, 0, 5).
    room.transform().setPosition({30, 0, 0});
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 15.0f)) << "no step in between";
    EXPECT_TRUE(Physics::raycast({30, 0, 0}, {0, 0, 1}, 15.0f));
    room.setActive(false);
    EXPECT_FALSE(Physics::raycast({30, 0, 0}, {0, 0, 1}, 15.0f));
    // Switching the room off takes its collider out of the world's count, not merely out of query
    // results.
    EXPECT_EQ(world.colliderCount(), 0u);
    room.transform().setPosition({60, 0, 0}); // moved while switched off
    room.setActive(true);
    EXPECT_TRUE(Physics::raycast({60, 0, 0}, {0, 0, 1}, 15.0f));
}

TEST_F(Queries, OverlapSphereFindsTheCollidersAroundAPoint) {
    Layers::setName(9, "Items");
    // This box spans x from 0.7 to 1.7: a radius of 1.5 around the origin reaches it, a radius of
    // 0.5 does not.
    box("near", {1.2f, 0, 0}, Vec3{1});
    box("touching", {0, 0, 2.0f}, Vec3{1}); // its face is 1.5 away
    box("far", {0, 0, 6}, Vec3{1});
    box("item", {-1.2f, 0, 0}, Vec3{1}, 9);
    // Sorts the names so that the checks do not depend on the order in which overlapSphere returns
    // colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // "touching" is exactly 1.5 away, so bare contact counts as an overlap.
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.5f)), (std::vector<std::string>{"item", "near", "touching"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.5f, Layers::bit(0))),
              (std::vector<std::string>{"near", "touching"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 0.5f)), (std::vector<std::string>{}));
    EXPECT_EQ(names(Physics::overlapSphere({1.2f, 0, 0}, 0.0f)), (std::vector<std::string>{"near"}))
        << "a point inside a collider overlaps it";
}

TEST_F(Queries, TriangleMeshesAreHitOnTheirFrontFaces) {
    SceneObject& floor = scene.create("floor");
    floor.transform().setPosition({0, -1, 0});
    // Two triangles facing up.
    floor.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 2, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The index order decides the front face: for 0, 2, 1 the edges (10, 0, 10) and (10, 0, 0)
    // have the cross product (0, 100, 0), which points up.
    expectNear(hit.normal, {0, 1, 0});
    EXPECT_FALSE(Physics::raycast({1, -3, 1}, {0, 1, 0})) << "from below it is a back face";
    // The sphere sits on the diagonal shared by both triangles, yet the mesh is listed once
    // because results are colliders, not triangles.
    EXPECT_EQ(Physics::overlapSphere({0, -1, 0}, 0.2f).size(), 1u);
}

TEST_F(Queries, BadMeshDataIsReportedAndTouchesNothing) {
    // Capturing starts before setMesh so that the report is caught whether it is made there or at
    // the query.
    LogCapture log;
    SceneObject& broken = scene.create("broken room");
    broken.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_FALSE(Physics::raycast({0.2f, 1, 0.2f}, {0, -1, 0}));
    EXPECT_TRUE(log.contains("MeshCollider on \"broken room\" names vertex 7 of 3"));
}

TEST_F(Queries, WhatIsBuiltAndHiddenInOneFrameLeavesNothingAndWhatStaysIsThereAtOnce) {
    // A level builds each room with its colliders and hides it again at once.
    SceneObject& room = scene.create("room");
    for (int i = 0; i < 50; ++i) box("wall " + std::to_string(i), {static_cast<float>(i), 0, 0}, Vec3{1}, 0, &room);
    EXPECT_EQ(world.colliderCount(), 50u);
    room.setActive(false);
    EXPECT_EQ(world.colliderCount(), 0u);
    // Wall 0 stands at the origin, right under this ray, so a collider left behind would be hit.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}));

    // What stays is there for the very next query, bodies included.
    box("shown", {0, 0, 5}, Vec3{1});
    SceneObject& crate = box("crate", {0, 0, 8}, Vec3{1});
    crate.addComponent<PhysicsBody>().setVelocity({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object()->name, "shown");
    EXPECT_EQ(crate.getComponent<PhysicsBody>()->collider(), crate.getComponent<BoxCollider>());
    EXPECT_EQ(crate.getComponent<PhysicsBody>()->velocity(), (Vec3{0, 0, 2}));
    // Only "shown" and "crate" count; the fifty hidden walls still exist in the scene but not
    // here.
    EXPECT_EQ(world.colliderCount(), 2u);
}

TEST_F(Queries, BoundsFollowTheObjectsPoseAndScale) {
    SceneObject& o = box("crate", {1, 2, 3}, {1, 2, 4});
    o.transform().setLocalScale({2, 1, 1});
    o.transform().setLocalRotation(eulerDegrees(0, 90, 0));
    // Read straight after the scale and rotation change, so the box must be computed from the
    // current transform.
    const Bounds b = o.getComponent<BoxCollider>()->bounds();
    expectNear(b.center(), {1, 2, 3});
    expectNear(b.size(), {4, 2, 2}); // 2 x 2 x 4 turned a quarter about y
}

} // namespace
} // namespace deeper
