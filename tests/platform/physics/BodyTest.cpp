/*
 * Drops, pushes, freezes and teleports rigid bodies in a small world and checks where they end up
 * and how fast they move. Each test places a crate or bullet over a shared floor, changes the body
 * or its transform, then advances time with frames() before reading the result. Where speeds are
 * worked out, one frame counts as one physics step of 0.02 s. Tests that loop over cases destroy
 * their body at the end of each pass so that it cannot disturb the next.
 */
#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

namespace deeper {
namespace {

using testing::expectNear;
using testing::PhysicsFixture;

class Bodies : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Centred at -0.5 with height 1, so its top is y = 0 and a unit crate rests at y = 0.5.
        box("floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    PhysicsBody& crate(Vec3 position) {
        SceneObject& o = box("crate", position, Vec3{1});
        return o.addComponent<PhysicsBody>();
    }
};

TEST_F(Bodies, ADroppedBoxLandsAndComesToRestWithVelocityExactlyZero) {
    PhysicsBody& body = crate({0, 3, 0});
    // The body has to be moving before the loop below, which would otherwise end at once on the
    // zero velocity it starts with.
    frames(10);
    EXPECT_LT(body.velocity().y, -1.0f) << "falling";
    int frame = 10;
    // The limit of 300 frames ends the loop if the body never settles, and the checks after it
    // then fail.
    while (body.velocity() != Vec3{0.0f} && frame < 300) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(body.velocity(), Vec3{0.0f});
    EXPECT_TRUE(body.isSleeping());
    EXPECT_LT(frame, 200) << "it settles within a few seconds";
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f) << "resting on the floor";
    frames(20);
    EXPECT_EQ(body.velocity(), Vec3{0.0f}) << "and stays at rest";
    body.addForce({0, 300, 0});
    frames(1);
    EXPECT_GT(body.velocity().y, 0.0f) << "a force wakes it";
}

TEST_F(Bodies, AKinematicBodyDoesNotFallButFollowsItsTransform) {
    PhysicsBody& body = crate({0, 3, 0});
    body.setKinematic(true);
    frames(30);
    expectNear(body.transform().position(), {0, 3, 0});
    EXPECT_EQ(body.velocity(), Vec3{0.0f});
    body.transform().setPosition({4, 3, 0});
    RaycastHit hit;
    // No frame runs between the move and the ray, so queries must already see the new transform.
    ASSERT_TRUE(Physics::raycast({4, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object()->name, "crate");
    body.setKinematic(false);
    frames(20);
    EXPECT_LT(body.transform().position().y, 2.5f) << "dynamic again, it falls";
}

struct Shot {
    CollisionDetection mode;
    bool passesThrough;
};

TEST_F(Bodies, ContinuousDetectionStopsAFastSmallBodyThatTunnelsThroughAThinWall) {
    // Without gravity the bullet flies level at y = 1, and only the wall can change its course.
    Physics::setGravity({0, 0, 0});
    box("thin wall", {5, 1, 0}, {0.1f, 4, 4});
    for (const Shot shot : {Shot{CollisionDetection::Discrete, true}, Shot{CollisionDetection::Continuous, false}}) {
        SceneObject& bullet = scene.create("bullet");
        bullet.transform().setPosition({0, 1, 0});
        bullet.addComponent<SphereCollider>().setRadius(0.05f);
        auto& body = bullet.addComponent<PhysicsBody>();
        body.setMass(0.01f);
        body.setCollisionDetection(shot.mode);
        // Discrete positions go 0, 3, 6, so no step ends near the wall's faces at 4.95 and 5.05.
        body.setVelocity({150, 0, 0}); // 3 units per step
        frames(5);
        const bool through = bullet.transform().position().x > 5.0f;
        EXPECT_EQ(through, shot.passesThrough) << "ended at x = " << bullet.transform().position().x;
        scene.destroyImmediate(bullet);
    }
}

struct Push {
    ForceMode mode;
    float expected; // velocity after one step of a 2 kg body pushed by 10
};

TEST_F(Bodies, ForcesActOverTheNextStepAndImpulsesAtOnce) {
    Physics::setGravity({0, 0, 0});
    const Push pushes[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    // For 10 on 2 kg the four modes give 0.1, 0.2, 5 and 10: mass counts for Force and Impulse,
    // the 0.02 s step for Force and Acceleration.
    for (const Push& p : pushes) {
        PhysicsBody& body = crate({0, 5, 0});
        body.setMass(2.0f);
        frames(1);
        body.addForce({10, 0, 0}, p.mode);
        frames(1);
        EXPECT_NEAR(body.velocity().x, p.expected, 1e-4f) << static_cast<int>(p.mode);
        // A force that was kept for a second step would double the first two results, 0.1 to 0.2
        // for Force.
        frames(1);
        EXPECT_NEAR(body.velocity().x, p.expected, 1e-4f) << "a force is spent in one step";
        scene.destroyImmediate(body.object());
    }
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBody) {
    PhysicsBody& body = crate({0, 3, 0});
    frames(5);
    body.transform().setPosition({6, 3, 0});
    frames(1);
    EXPECT_NEAR(body.transform().position().x, 6.0f, 1e-3f);
    EXPECT_LT(body.transform().position().y, 3.0f) << "and falls on from there";
}

TEST_F(Bodies, WithoutGravityABodyFloats) {
    PhysicsBody& body = crate({0, 3, 0});
    body.setUseGravity(false);
    frames(30);
    expectNear(body.transform().position(), {0, 3, 0});
}

} // namespace
} // namespace deeper
