/*
 * Checks that a chain of local poses gives the right world positions, rotations and point
 * conversions. Some tests compare hand-worked numbers within a tolerance. The others recompute the
 * value with plain recursive formulas, one parent at a time, and demand identical bits, so a
 * shortcut or kept value inside the transform may not alter a result. Each test that needs objects
 * builds its own Scene, so no state passes between tests.
 */
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace deeper {
namespace {

// The tolerance is absolute and applies to each component, which suits coordinates of the size
// used here. Exact equality would fail because a quarter turn through a quaternion leaves small
// rounding errors instead of clean zeros and ones.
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
    // The room's quarter turn takes the lamp's local (0, 3, 1) to (1, 3, 0), and adding the room's
    // (10, 0, 20) gives (11, 3, 20).
    expectNear(lamp.transform().position(), {11, 3, 20}); // local +z turns to world +x
    expectNear(lamp.transform().forward(), {1, 0, 0});
    expectNear(room.transform().inverseTransformPoint(lamp.transform().position()), {0, 3, 1});

    // The target is in world terms, so the setter has to go back through the room's turn and
    // offset to find the local position.
    lamp.transform().setPosition({0, 0, 0});
    expectNear(lamp.transform().position(), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Scene scene;
    SceneObject& a = scene.create("a");
    a.transform().setLocalPosition({5, 0, 0});
    SceneObject& b = scene.create("b");
    b.transform().setLocalPosition({1, 2, 3});
    // With true the world pose stays and the local one is solved again: (1, 2, 3) less the
    // parent's (5, 0, 0) is (-4, 2, 3).
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {1, 2, 3});
    expectNear(b.transform().localPosition(), {-4, 2, 3});
    // With false the local (-4, 2, 3) stays as it is and, with no parent above it, becomes the
    // world position. The object must also return to the scene's roots.
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), {-4, 2, 3});
    EXPECT_EQ(scene.roots().size(), 2u);
    // A transform that was its own parent would make a loop, and a walk up the parents would never
    // end.
    EXPECT_THROW(a.transform().setParent(&a.transform()), GameError);
}

// The world values as the plain formula gives them, one parent at a time: what
// the transform must reproduce bit for bit, however it gets there.
Vec3 plainTransformPoint(const Transform& t, Vec3 local) {
    // Scale comes first, then rotation, then translation. The order and grouping of the float
    // operations are part of the expected value, since another grouping can round differently.
    const Vec3 inParent = t.localPosition() + t.localRotation() * (t.localScale() * local);
    return t.parent() ? plainTransformPoint(*t.parent(), inParent) : inParent;
}

Vec3 plainInverseTransformPoint(const Transform& t, Vec3 world) {
    // The recursion reaches the root before anything is undone, so the outermost pose comes off
    // first. Each level then undoes translation, rotation and scale, the reverse of the forward
    // order.
    const Vec3 inParent = t.parent() ? plainInverseTransformPoint(*t.parent(), world) : world;
    return (glm::inverse(t.localRotation()) * (inParent - t.localPosition())) / t.localScale();
}

Quat plainRotation(const Transform& t) {
    // The product is grouped from the root down, as (root * middle) * leaf. Float quaternion
    // products are not associative, so grouping from the leaf up could change the last bits.
    return t.parent() ? plainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

template <typename T>
bool sameBits(const T& a, const T& b) {
    // Comparing bytes tells -0 from +0, which == calls equal, and lets a NaN match itself, which
    // == never does. T must have no padding, as those bytes would be compared too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Levels and rooms hang their parts under grouping objects with no pose of their
// own, which the transform may step over; signed zeros, infinities and NaN must
// come out exactly as the full formula makes them.
TEST(Transform, WorldValuesAreTheFullFormulasBitForBit) {
    Scene scene;
    SceneObject& map = scene.create("Map"); // no pose of its own
    SceneObject& room = scene.create("room", &map);
    room.transform().setLocalPosition({30, 0, 60});
    room.transform().setLocalRotation(eulerDegrees(0, 90, 0));
    SceneObject& group = scene.create("Storages", &room); // no pose of its own
    SceneObject& shelf = scene.create("Shelf", &group);
    shelf.transform().setLocalPosition({2.35f, 0, -2.375f});
    shelf.transform().setLocalRotation(eulerDegrees(0, 270, 0));
    SceneObject& negZero = scene.create("negZero", &shelf); // a -0 position is not "no pose"
    // Adding +0 turns a -0 coordinate into +0, while adding -0 leaves it alone. A test for "no
    // pose" that used == would miss that difference.
    negZero.transform().setLocalPosition({-0.0f, 0, 0});
    SceneObject& scaled = scene.create("scaled", &negZero);
    scaled.transform().setLocalScale({2, 0.5f, 1});
    SceneObject& item = scene.create("item", &scaled);
    item.transform().setLocalPosition({0.25f, -0.0f, 1});

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // {30, 0, 60} is the room's own position, so its inverse subtracts to exact zeros, and 1e-40f
    // is below the smallest normal float.
    const Vec3 probes[] = {{1.25f, -3.5f, 7}, {0, 0, 0},    {-0.0f, -0.0f, -0.0f}, {-0.0f, 2, 0},       {30, 0, 60},
                           {inf, 1, 2},       {1, -inf, 2}, {nan, 1, 2},           {1e-40f, -1e30f, 3}, {-30, 0, -60}};
    for (const SceneObject* o : {&map, &room, &group, &shelf, &negZero, &scaled, &item}) {
        const Transform& t = o->transform();
        for (Vec3 probe : probes) {
            const std::string label = o->name + " at " + std::to_string(probe.x) + "," + std::to_string(probe.y) + "," +
                                      std::to_string(probe.z);
            EXPECT_TRUE(sameBits(t.transformPoint(probe), plainTransformPoint(t, probe))) << label;
            EXPECT_TRUE(sameBits(t.inverseTransformPoint(probe), plainInverseTransformPoint(t, probe))) << label;
        }
        EXPECT_TRUE(sameBits(t.rotation(), plainRotation(t))) << o->name;
        // A transform's own rotation and scale play no part in its position, so the parent alone
        // maps the local position.
        EXPECT_TRUE(sameBits(t.position(),
                             t.parent() ? plainTransformPoint(*t.parent(), t.localPosition()) : t.localPosition()))
            << o->name;
    }
}

// A world rotation read once is kept; moving the transform or any ancestor, by
// any route, must still show at once.
TEST(Transform, KeptWorldRotationFollowsEveryChange) {
    Scene scene;
    SceneObject& a = scene.create("a");
    SceneObject& b = scene.create("b", &a);
    SceneObject& c = scene.create("c", &b);
    c.transform().setLocalRotation(eulerDegrees(0, 10, 0));
    const Transform& t = c.transform();
    // Each call also reads the rotation, so the next change meets a kept value that it must make
    // stale. The inverse is checked too, because it depends on the same rotations.
    const auto expectFresh = [&](const char* after) {
        EXPECT_TRUE(sameBits(t.rotation(), plainRotation(t))) << after;
        EXPECT_TRUE(sameBits(t.inverseTransformPoint({1, 2, 3}), plainInverseTransformPoint(t, {1, 2, 3}))) << after;
    };
    expectFresh("first read");
    a.transform().setLocalRotation(eulerDegrees(0, 90, 0));
    expectFresh("the root turned");
    b.transform().setRotation(eulerDegrees(30, 0, 0));
    expectFresh("the parent set in world terms");
    b.transform().setLocalPose({1, 0, 0}, eulerDegrees(0, 0, 45), Vec3{1});
    expectFresh("the parent's pose set at once");
    SceneObject& d = scene.create("d");
    d.transform().setLocalRotation(eulerDegrees(0, 180, 0));
    // Keeping the local pose makes the world rotation of c change with its new root, so a stale
    // value would show.
    b.transform().setParent(&d.transform(), false);
    expectFresh("the parent moved under another root");
    c.transform().rotate({0, 5, 0});
    expectFresh("turned in place");
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {80, 180, 0}};
    for (Vec3 e : cases) {
        const Quat q = eulerDegrees(e);
        const Quat back = eulerDegrees(toEulerDegrees(q));
        // q and -q are the same rotation, so the dot product may be near 1 or -1. Comparing
        // rotations also allows the angles to return in another form, such as -90 for 270.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

} // namespace
} // namespace deeper
