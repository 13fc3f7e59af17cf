#include "ContentSupport.h"

#include "level/AutomaticDoorScr.h"
#include "level/GateRoomScr.h"
#include "level/storageItemsGenerator.h"
#include "objects/throwable.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <set>

namespace deeper::content {
namespace {

class DoorAndItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareContent(); }
};

const BoxCollider* trigger(const SceneObject& o) {
    std::vector<BoxCollider*> own;
    o.getComponents<BoxCollider>(own);
    for (const BoxCollider* c : own)
        if (c->isTrigger()) return c;
    return nullptr;
}

// The door stands on the boundary between two rooms (z = 0 here, the rooms at
// z < 0 and z > 0); the doorway of the rooms is 1.6 wide and 2.3 high.
TEST_F(DoorAndItems, TheDoorClosesTheDoorwayOpensHighEnoughAndSeesEntitiesOnBothSides) {
    const SceneObject& door = prefab("prefabs/door.json")->root();
    EXPECT_EQ(door.tag, "auto door");
    const auto* script = door.getComponent<AutomaticDoorScr>();
    ASSERT_NE(script, nullptr);
    EXPECT_NEAR(script->manageTime, 0.8f, 0.2f);
    ASSERT_TRUE(script->door);
    ASSERT_GE(script->sounds.size(), 2u);
    EXPECT_TRUE(script->sounds[1]);
    EXPECT_NE(door.getComponent<AudioSource>(), nullptr);
    ASSERT_NE(rendererOf(script->doorRend), nullptr);
    EXPECT_TRUE(firstMaterialGlows(script->doorRend));
    // The door's local z is up.
    EXPECT_NEAR(door.transform().up().z, -1.0f, 1e-4f);
    EXPECT_NEAR(door.transform().forward().y, 1.0f, 1e-4f);

    const SceneObject& leaf = *script->door;
    EXPECT_EQ(leaf.tag, "auto door"); // the door activator aims at the leaf
    const auto* leafCollider = leaf.getComponent<BoxCollider>();
    ASSERT_NE(leafCollider, nullptr);
    const WorldBox closed = worldBox(*leafCollider);
    EXPECT_LE(closed.lo.x, -0.8f);
    EXPECT_GE(closed.hi.x, 0.8f);
    EXPECT_LE(closed.lo.y, 0.01f);
    EXPECT_GE(closed.hi.y, 2.3f);
    // Opened, the leaf stands 1.4 of the door's units higher: an entity of
    // height 2 walks under it.
    const Vec3 lift = door.transform().transformPoint({0.0f, 0.0f, 1.4f}) - door.transform().position();
    EXPECT_GE(closed.lo.y + lift.y, 2.2f);

    const BoxCollider* volume = trigger(door);
    ASSERT_NE(volume, nullptr);
    const WorldBox v = worldBox(*volume);
    EXPECT_LE(v.lo.z, -1.0f);
    EXPECT_GE(v.hi.z, 1.0f);
    EXPECT_LE(v.lo.y, 0.1f);
    EXPECT_GE(v.hi.y, 1.8f);
    // Nothing solid of the frame stands in the doorway.
    for (const WorldBox& b : solidBoxes(*rendererOf(script->doorRend))) {
        const bool inDoorway = b.lo.x < 0.75f && b.hi.x > -0.75f && b.lo.y < 2.25f && b.hi.y > 0.02f;
        EXPECT_FALSE(inDoorway);
    }
}

TEST_F(DoorAndItems, EveryItemAStorageOrGateCanPlaceIsALooseItemThatRestsOnItsPoint) {
    std::set<std::string> paths;
    for (const char* cat : {"prefabs/rooms/catalogue_rooms.json", "prefabs/rooms/catalogue_gates.json",
                            "prefabs/rooms/catalogue_elevators.json"}) {
        for (const std::string& room : cataloguePaths(cat)) {
            const SceneObject& root = prefab(room)->root();
            for (const storageItemsGenerator* s : root.getComponentsInChildren<storageItemsGenerator>(true))
                for (const auto& item : s->items) paths.insert(item.path());
            if (const auto* gate = root.getComponent<GateRoomScr>())
                for (int side = 0; side < 4; ++side)
                    for (const auto& item : gate->itemsOf(side)) paths.insert(item.path());
        }
    }
    ASSERT_GE(paths.size(), 10u);
    int documents = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const SceneObject& item = prefab(path)->root();
        EXPECT_TRUE(item.tag == "throwable" || item.tag == "activeItem") << item.tag; // loose items or tools
        const auto* t = item.getComponent<throwable>();
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->fallSounds.empty());
        for (const auto& clip : t->fallSounds) EXPECT_TRUE(clip);
        const auto* body = item.getComponent<PhysicsBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NE(item.getComponent<AudioSource>(), nullptr);
        EXPECT_TRUE(drawsSomething(item)); // a tool may draw through its parts
        const auto* collider = item.getComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // Lifted by its height, the item's underside touches the point.
        EXPECT_NEAR(worldBox(*collider).lo.y + t->height, 0.0f, 0.005f);
        if (t->document) {
            ++documents;
            EXPECT_GT(t->score, 0);
        }
    }
    EXPECT_GE(documents, 2);
    EXPECT_TRUE(paths.count("prefabs/fuze.json"));
    EXPECT_EQ(prefab("prefabs/fuze.json")->root().name, "fuze");
}

} // namespace
} // namespace deeper::content
