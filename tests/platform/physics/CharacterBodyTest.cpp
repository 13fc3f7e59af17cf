/*
 * Drives a walking capsule through floors, walls, steps, ramps and doors and checks where it stops
 * and what it reports. The fixture settles the walker on a floor, and walk() then feeds move() one
 * step at a time, adding a fall that grows while the body is off the ground. Tests read the
 * outcome from the feet position, the grounded state, the collision flags and the hits gathered in
 * the event log. Because the walker moves only through move() or its transform, no frames are run
 * here.
 */
#include "PhysicsFixture.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"

namespace deeper {
namespace {

using testing::EventLog;
using testing::expectNear;
using testing::PhysicsFixture;

constexpr float kSkin = 0.08f;
constexpr float kGravityStep = -0.05f; // what a falling walker adds each frame, roughly

// A floor whose top is y = 0 from x = -10 to x = 4, and a walker standing on it
// at the origin: radius 0.5, height 2, its object's origin at its feet.
class Walking : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("floor", {-3, -0.5f, 0}, {14, 1, 20});
        player.tag = "entity";
        player.transform().setPosition({0, 0.1f, 0});
        body.setCenter({0, 1, 0});
        log = &player.addComponent<EventLog>();
        // From 0.1 the capsule can sink just 0.02 before its skin of 0.08 holds it, and this
        // leaves it grounded for the first walk() call.
        body.move({0, -0.2f, 0}); // settle onto the floor
    }

    // Walks by `step` per frame with the walker's own gravity; returns how many
    // of the moves ended grounded.
    int walk(Vec3 step, int moves) {
        int grounded = 0;
        float fall = 0.0f;
        for (int i = 0; i < moves; ++i) {
            // Uses the grounded state left by the previous move. In the air the fall grows by 0.05
            // a move, so six moves drop 0.05 + 0.10 + ... + 0.30 = 1.05.
            fall = body.isGrounded() ? 0.0f : fall + kGravityStep;
            body.move(step + Vec3{0, fall, 0});
            if (body.isGrounded()) ++grounded;
        }
        return grounded;
    }
    Vec3 feet() const { return player.transform().position(); }

    // Declared before body, whose initialiser adds a component to it; members are initialised in
    // this order.
    SceneObject& player = scene.create("Player");
    CharacterBody& body = player.addComponent<CharacterBody>();
    EventLog* log = nullptr;
};

TEST_F(Walking, WalksAlongTheFloorAndStaysGrounded) {
    ASSERT_TRUE(body.isGrounded());
    EXPECT_NEAR(feet().y, kSkin, 2e-3f) << "the capsule keeps its skin above the floor";
    // Being grounded after all 40 moves means each step was level, so move() has to find the floor
    // without any downward push.
    EXPECT_EQ(walk({0.05f, 0, 0}, 40), 40);
    expectNear(feet(), {2.0f, kSkin, 0}, 3e-3f);
    EXPECT_EQ(body.collisionFlags(), CollisionFlags::Below);
}

TEST_F(Walking, SlidesAlongAWallItWalksInto) {
    box("wall", {1.5f, 1, 0}, {1, 2, 10}); // its face at x = 1
    // Unblocked, 20 steps would reach x = 2; the wall holds x at 1 - 0.5 - 0.08 = 0.42 while z
    // still gets its full 2.
    walk({0.1f, 0, 0.1f}, 20);
    EXPECT_NEAR(feet().x, 1.0f - 0.5f - kSkin, 3e-3f) << "stopped at the wall with its skin";
    EXPECT_NEAR(feet().z, 2.0f, 3e-3f) << "the blocked part of the walk slides along it";
    EXPECT_TRUE(body.isGrounded());
    EXPECT_NE(body.collisionFlags() & CollisionFlags::Sides, 0);
}

TEST_F(Walking, FallsOffALedgeAndIsNoLongerGrounded) {
    walk({0.1f, 0, 0}, 30); // to x = 3
    ASSERT_TRUE(body.isGrounded());
    // The walk would end at x = 5, a full radius of 0.5 beyond the point where the capsule's side
    // clears the edge.
    walk({0.1f, 0, 0}, 20); // over the edge at x = 4, then a few frames of falling
    EXPECT_FALSE(body.isGrounded());
    EXPECT_LT(feet().y, -1.0f);
    EXPECT_EQ(body.collisionFlags(), CollisionFlags::None);
}

TEST_F(Walking, ReportsEachColliderItRunsInto) {
    SceneObject& door = box("door", {1.5f, 1, 0}, {1, 2, 2});
    door.tag = "door";
    // Settling in SetUp may already have logged the floor, so the log starts empty for this one
    // move.
    log->hits.clear();
    body.move({1.0f, 0, 0});
    const auto it = std::find_if(log->hits.begin(), log->hits.end(),
                                 [](const CharacterBodyHit& h) { return h.collider->object().tag == "door"; });
    ASSERT_NE(it, log->hits.end());
    EXPECT_EQ(it->body, &body);
    expectNear(it->normal, {-1, 0, 0});
    expectNear(it->moveDirection, {1, 0, 0});
    // The length is the distance travelled up to the contact, 0.42, and not the 1.0 that was asked
    // for.
    EXPECT_NEAR(it->moveLength, 1.0f - 0.5f - kSkin, 3e-3f);
    EXPECT_NEAR(it->point.x, 1.0f, 3e-3f);
    const bool floorHit = std::any_of(log->hits.begin(), log->hits.end(),
                                      [](const CharacterBodyHit& h) { return h.collider->name() == "floor"; });
    EXPECT_TRUE(floorHit) << "standing on the floor is a hit too";
}

struct Obstacle {
    const char* name;
    float height; // of a block ahead, or 0 for a ramp
    float slope;  // degrees of a ramp ahead
    bool climbs;
};

TEST_F(Walking, ClimbsStepsAndSlopesWithinItsLimits) {
    const Obstacle cases[] = {
        {"a step below the step offset", 0.2f, 0, true},
        {"a step above it", 0.5f, 0, false},
        {"a gentle ramp", 0, 20, true},
        {"a ramp steeper than the slope limit", 0, 60, false},
    };
    for (const Obstacle& c : cases) {
        SceneObject& obstacle = scene.create(c.name);
        if (c.height > 0) {
            // The block is 2 high, so a centre at height - 1 puts its top at the given height; its
            // near face is x = 1.5.
            obstacle.transform().setPosition({2.5f, c.height - 1.0f, 0});
            obstacle.addComponent<BoxCollider>().setSize({2, 2, 4});
        } else {
            // A long slab turned about z, rising toward +x from x = 1.
            const float rad = glm::radians(c.slope);
            // The centre lies half the length, 3, up the slope and half the thickness below the
            // surface. This puts the lower top edge at floor level: for 20 degrees at x = 1 - 0.5
            // * sin 20, about 0.83.
            obstacle.transform().setPosition({1 + 3 * std::cos(rad), 3 * std::sin(rad) - 0.5f * std::cos(rad), 0});
            obstacle.transform().setLocalRotation(eulerDegrees(0, 0, c.slope));
            obstacle.addComponent<BoxCollider>().setSize({6, 1, 4});
        }
        // The previous case left the walker elsewhere, so it goes back to the start and is pressed
        // down to be grounded again.
        player.transform().setPosition({0, kSkin, 0});
        body.move({0, -0.1f, 0});
        walk({0.05f, 0, 0}, 40);
        // A free walk covers 40 * 0.05 = 2, so passing 1.6 while raised above 0.15 means it is up
        // on the obstacle.
        const bool climbed = feet().x > 1.6f && feet().y > 0.15f;
        EXPECT_EQ(climbed, c.climbs) << c.name << ": ended at " << feet().x << ", " << feet().y;
        // Falling short of x = 1.6 is not enough: creeping part of the way up the steep ramp must
        // fail too.
        if (!c.climbs) {
            EXPECT_LT(feet().y, 0.15f) << c.name;
        }
        scene.destroyImmediate(obstacle);
    }
}

TEST_F(Walking, IsPushedOutOfGeometryThatMovedIntoIt) {
    SceneObject& leaf = box("door leaf", {5, 1, 0}, {0.2f, 2, 2});
    // The leaf now spans x = 0.2 to 0.4, inside the capsule's radius of 0.5. The next move,
    // however small, has to resolve the overlap, and the check accepts either side of the leaf.
    leaf.transform().setPosition({0.3f, 1, 0}); // a sliding door closed onto the walker
    body.move({0, 0, 0.01f});
    EXPECT_GE(std::fabs(feet().x - 0.3f), 0.1f + 0.5f + kSkin - 3e-3f);
    // From there it walks on as usual.
    EXPECT_EQ(walk({0, 0, 0.05f}, 10), 10);
}

TEST_F(Walking, OwnCollidersAndTriggersDoNotStopIt) {
    // As a child of the player it spans x = 0.45 to 0.75, across the capsule's front, and would
    // block the walk if it counted as an obstacle.
    SceneObject& hand = box("held item", {0.6f, 1, 0}, Vec3{0.3f}, 0, &player);
    (void)hand;
    box("volume", {1.5f, 1, 0}, {1, 2, 2}).getComponent<BoxCollider>()->setTrigger(true);
    walk({0.1f, 0, 0}, 20);
    EXPECT_NEAR(feet().x, 2.0f, 3e-3f);
}

TEST_F(Walking, OnlyMovesWhileEnabledAndRefusesNonFiniteMotion) {
    body.setEnabled(false);
    EXPECT_EQ(body.move({1, 0, 0}), CollisionFlags::None);
    expectNear(feet(), {0, kSkin, 0}, 2e-3f);
    EXPECT_FALSE(Physics::raycast({0, 1, -5}, {0, 0, 1})) << "a disabled body is out of the world";
    body.setEnabled(true);
    EXPECT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}));
    // NaN must be refused before any position is written, which the unchanged feet below confirm.
    EXPECT_THROW(body.move({std::nanf(""), 0, 0}), GameError);
    expectNear(feet(), {0, kSkin, 0}, 2e-3f);
}

TEST_F(Walking, CollidesOnlyWithLayersItsLayerCollidesWith) {
    Layers::setName(10, "Ghost wall");
    box("ghost wall", {1.5f, 1, 0}, {1, 2, 10}, 10);
    // The rule is set after the wall exists, so it must also apply to colliders already in the
    // world.
    Layers::setCollision(10, Layers::kDefault, false);
    walk({0.1f, 0, 0}, 20);
    EXPECT_NEAR(feet().x, 2.0f, 3e-3f);
}

} // namespace
} // namespace deeper
