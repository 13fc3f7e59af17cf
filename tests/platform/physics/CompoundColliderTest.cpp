// A room shell as one collider of many boxes: rays, bodies and walkers meet its
// boxes as they would the same boxes one by one, copies share the boxes and the
// shape built from them, and a bad box file is refused naming the file and the box.
#include "PhysicsFixture.h"

#include "platform/core/Errors.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsComponents.h"

namespace deeper {
namespace {

using testing::expectNear;
using testing::PhysicsFixture;

// A 10 x 10 room turned a quarter about y at x = 20: floor (top y = 0), a wall
// across +z at z = 4 (its face at 3.9) and a crate standing at the centre.
class Shell : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        room.transform().setPosition({20, 0, 0});
        // The quarter turn carries the room's +z to the world's +x, so the wall's face is met at x
        // = 20 + 3.9 = 23.9.
        room.transform().setLocalRotation(eulerDegrees(0, 90, 0));
        shell.setBoxes(std::make_shared<BoxSet>(std::vector<BoxSet::Box>{
            {{0, -0.5f, 0}, {10, 1, 10}},  // floor
            {{0, 1.5f, 4}, {10, 3, 0.2f}}, // wall
            {{0, 0.5f, 0}, {1, 1, 1}},     // crate
        }));
    }
    SceneObject& room = scene.create("room");
    CompoundCollider& shell = room.addComponent<CompoundCollider>();
};

TEST_F(Shell, RaysMeetTheNearestBoxExactlyAndLeaveTheOneTheyStartIn) {
    // The starting point, direction and normal are in world space, so the expected normals include
    // the room's turn.
    struct Ray {
        const char* what;
        Vec3 from, direction;
        float distance;
        Vec3 normal;
    };
    // In the world the room's +z points along +x.
    const Ray rays[] = {
        {"down onto the floor", {22, 5, 2}, {0, -1, 0}, 5.0f, {0, 1, 0}},
        {"down onto the crate first", {20, 5, 0}, {0, -1, 0}, 4.0f, {0, 1, 0}},
        {"across to the wall", {21, 1.5f, 1}, {1, 0, 0}, 2.9f, {-1, 0, 0}},
        {"from inside the crate, out to the wall", {20, 0.5f, 0}, {1, 0, 0}, 3.9f, {-1, 0, 0}},
    };
    for (const Ray& r : rays) {
        RaycastHit hit;
        // The crate's top at y = 1 must win over the floor behind it (4 against 5), and a ray that
        // starts inside the crate must skip it and run 3.9 to the wall.
        ASSERT_TRUE(Physics::raycast(r.from, r.direction, hit, 20.0f)) << r.what;
        EXPECT_EQ(hit.object(), &room) << r.what;
        EXPECT_NEAR(hit.distance, r.distance, 1e-3f) << r.what;
        expectNear(hit.normal, r.normal);
    }
    EXPECT_FALSE(Physics::raycast({20, 5, 0}, {0, 1, 0}, 20.0f)) << "nothing above the room";
    // This ray passes through both the crate and the floor, yet they belong to one collider and
    // count as a single hit.
    EXPECT_EQ(Physics::raycastAll({20, 5, 0}, {0, -1, 0}, 20.0f).size(), 1u) << "one hit per collider";
}

TEST_F(Shell, BodiesRestOnItsFloorAndWalkersStopAtItsWall) {
    // x = 23 lies over the room's floor, clear of the centre crate and, with a half width of 0.5,
    // short of the wall at 23.9.
    SceneObject& crate = box("crate", {23, 3, 0}, Vec3{1});
    PhysicsBody& body = crate.addComponent<PhysicsBody>();
    frames(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f) << "resting on the floor";

    SceneObject& walker = scene.create("walker");
    // z = 2 takes the walker past both crates, which reach only to z = 0.5, so the wall is the
    // first thing in its way.
    walker.transform().setPosition({20, 0.1f, 2});
    auto& character = walker.addComponent<CharacterBody>();
    character.setCenter({0, 1, 0});
    character.move({0, -0.2f, 0});
    EXPECT_TRUE(character.isGrounded());
    // Sixty steps of 0.1 would carry it to x = 26, well beyond the wall, so ending near 23.4 means
    // that it was held. The small downward part keeps it on the floor.
    for (int i = 0; i < 60; ++i) character.move({0.1f, -0.05f, 0});
    EXPECT_LT(walker.transform().position().x, 3.9f + 20.0f - 0.5f + 0.01f) << "held by the wall";
    EXPECT_GT(walker.transform().position().x, 22.5f) << "walked up to it";
}

TEST_F(Shell, CopiesShareTheBoxesAndCollideOnTheirOwn) {
    // The component types are registered before Instantiate is asked to copy an object that
    // carries one.
    registerPhysicsComponents();
    SceneObject& copy = Instantiate(room, scene, Vec3{0, 0, 40}, Quat{1, 0, 0, 0});
    const auto* copied = copy.getComponent<CompoundCollider>();
    ASSERT_NE(copied, nullptr);
    // Compares addresses, not contents: an equal but separate list would fail here.
    EXPECT_EQ(copied->boxes.get(), shell.boxes.get()) << "one box list for every copy";
    RaycastHit hit;
    // The copy stands unturned at z = 40, so this ray comes down at its local z = 2, between the
    // centre crate and the wall, and meets bare floor. The original room is 20 units away in x and
    // cannot be hit.
    ASSERT_TRUE(Physics::raycast({0, 5, 42}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object(), &copy);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

// Colliders naming one box set at one scale stand with one shape, built once (a
// level's doors, a room shell's copies); at another scale a collider gets a shape
// of its own, of its own size.
TEST_F(Shell, CollidersNamingOneSetShareOneShapePerScale) {
    SceneObject& same = scene.create("same");
    same.transform().setPosition({0, 0, 40});
    auto& sameShell = same.addComponent<CompoundCollider>();
    sameShell.setBoxes(shell.boxes.shared());
    SceneObject& big = scene.create("big");
    big.transform().setPosition({0, 0, -40});
    big.transform().setLocalScale(Vec3{2});
    auto& bigShell = big.addComponent<CompoundCollider>();
    bigShell.setBoxes(shell.boxes.shared());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 40}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object(), &same);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "onto the crate, 1 high";
    ASSERT_TRUE(Physics::raycast({0, 5, -40}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object(), &big);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f) << "onto the crate twice the size, 2 high";
    ASSERT_NE(shell.runtimeInternal().shape, nullptr);
    EXPECT_EQ(sameShell.runtimeInternal().shape, shell.runtimeInternal().shape);
    EXPECT_NE(bigShell.runtimeInternal().shape, shell.runtimeInternal().shape);
}

TEST(BoxSetFile, MalformedFilesAreRefusedNamingTheFileAndTheBox) {
    // The text is the whole file, and the message must match to the letter, including the path to
    // the faulty box.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[1, 2]", "shell.json: not a JSON object"},
        {"{}", "shell.json: boxes: expected a list"},
        {R"({"boxes": [3]})", "shell.json: boxes[0]: expected an object"},
        {R"({"boxes": [{"center": [0, 0], "size": [1, 1, 1]}]})",
         "shell.json: boxes[0].center: expected three numbers"},
        {R"({"boxes": [{"center": [0, 0, 0], "size": [1, 1, 1]}, {"center": [0, 0, 0], "size": [1, 0, 1]}]})",
         "shell.json: boxes[1].size: every part must be above 0"},
    };
    for (const Case& c : cases) {
        try {
            BoxSet::fromJsonText(c.text, "shell.json");
            // Reached only if the parser returned normally; without it a malformed file that is
            // accepted would pass unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // A well-formed file must still load, with centre and size read in x, y, z order and not
    // swapped.
    const auto set = BoxSet::fromJsonText(R"({"boxes": [{"center": [1, 2, 3], "size": [4, 5, 6]}]})", "shell.json");
    ASSERT_EQ(set->boxes().size(), 1u);
    EXPECT_EQ(set->boxes()[0].center, Vec3(1, 2, 3));
    EXPECT_EQ(set->boxes()[0].size, Vec3(4, 5, 6));
}

} // namespace
} // namespace deeper
