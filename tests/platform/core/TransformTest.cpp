/*
 * Builds small scene hierarchies and checks the world values that transforms derive from their
 * parents, then checks that Euler angles survive a trip through a quaternion. The hierarchy tests
 * write local values and read world ones back, or the reverse, so both directions of the
 * conversion are covered.
 */
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// Allows 1e-4 on each component, since values that pass through a rotation pick up float rounding.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesFollowTheChainOfParents) {
    Scene scene;
    SceneObject& room = scene.create("room");
    room.transform().setLocalPosition({10, 0, 20});
    room.transform().setLocalRotation(eulerDegrees(0, 90, 0));
    SceneObject& lamp = scene.create("lamp", &room);
    lamp.transform().setLocalPosition({0, 3, 1});
    // The room's 90 degree yaw takes local (0, 3, 1) to (1, 3, 0), and adding the room's (10, 0,
    // 20) gives (11, 3, 20).
    expectNear(lamp.transform().position(), {11, 3, 20}); // local +z turns to world +x
    expectNear(lamp.transform().forward(), {1, 0, 0});
    expectNear(room.transform().inverseTransformPoint(lamp.transform().position()), {0, 3, 1});

    // setPosition takes a world position, so the lamp's local one has to be worked back through
    // the room's rotation and offset.
    lamp.transform().setPosition({0, 0, 0});
    expectNear(lamp.transform().position(), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Scene scene;
    SceneObject& a = scene.create("a");
    a.transform().setLocalPosition({5, 0, 0});
    SceneObject& b = scene.create("b");
    b.transform().setLocalPosition({1, 2, 3});
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 2, 3});
    // Keeping the world pose rewrites the local one: 1 - 5 = -4 on x.
    expectNear(b.transform().localPosition(), {-4, 2, 3});
    // With false the local (-4, 2, 3) is kept, and without a parent it becomes the world position.
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), {-4, 2, 3});
    EXPECT_EQ(scene.roots().size(), 2u);
    EXPECT_THROW(a.transform().setParent(&a.transform()), GameError);
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {80, 180, 0}};
    for (Vec3 e : cases) {
        const Quat q = eulerDegrees(e);
        const Quat back = eulerDegrees(toEulerDegrees(q));
        // Rotations are compared instead of angles because several Euler triples can give one
        // rotation. The absolute value is needed as q and -q also stand for the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

} // namespace
} // namespace deeper
