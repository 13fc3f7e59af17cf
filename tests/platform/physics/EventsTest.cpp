/*
 * Checks which objects hear about triggers and contacts, in what order and how often. Objects
 * given a log through logOn() write lines such as "door enter Player" into one shared journal, and
 * the tests compare that journal with the exact list expected. Events are delivered while frames
 * run, so a test changes something, runs frames and then reads the journal. Clearing the journal
 * between steps separates the lines of one step from those of the next.
 */
#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsBody.h"

#include <functional>

namespace deeper {
namespace {

using testing::EventLog;
using testing::PhysicsFixture;
using Journal = std::vector<std::string>;

// A doorway's trigger volume at x = 3 and a walker that can pass through it.
class Triggers : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("floor", {0, -0.5f, 0}, {20, 1, 20});
        door.getComponent<BoxCollider>()->setTrigger(true);
        logOn(door);
        walker.transform().setPosition({0, 0.1f, 0});
        body.setCenter({0, 1, 0});
        logOn(walker);
    }
    // Runs a frame after each move so that overlaps are noticed along the way. The path must be
    // free up to x, since the loop ends only when the walker gets there.
    void walkTo(float x) {
        while (walker.transform().position().x < x) {
            body.move({0.1f, -0.05f, 0});
            frames(1);
        }
    }

    // Built as members, before SetUp runs, which then makes the door a trigger and attaches the
    // logs.
    SceneObject& door = box("door", {3, 1, 0}, {1, 2, 2});
    SceneObject& walker = scene.create("Player");
    CharacterBody& body = walker.addComponent<CharacterBody>();
};

TEST_F(Triggers, EnterAndExitFireOnceEachWhenWalkingThrough) {
    // The volume spans x = 2.5 to 3.5, so with a radius of 0.5 the walker overlaps it from about 2
    // to 4. It spends some twenty frames inside, and these must add no further lines.
    walkTo(6);
    frames(5);
    EXPECT_EQ(journal, (Journal{"door enter Player", "Player enter door", "door exit Player", "Player exit door"}));
}

// One way to vanish from the volume without walking out, and the lines that must follow. An object
// that is no longer active does not hear of its own exit.
struct Leaving {
    const char* how;
    std::function<void(SceneObject& walker, SceneObject& room)> leave;
    Journal heard;
};

TEST_F(Triggers, AnEntityDeactivatedInsideTheVolumeStillExitsOnce) {
    SceneObject& room = scene.create("room");
    // Makes the walker a child of the room, so deactivating the room takes the walker with it.
    walker.transform().setParent(&room.transform());
    const Leaving ways[] = {
        {"its object is deactivated", [](SceneObject& w, SceneObject&) { w.setActive(false); }, {"door exit Player"}},
        {"its room is deactivated", [](SceneObject&, SceneObject& r) { r.setActive(false); }, {"door exit Player"}},
        // Its other behaviours still run, and learn that it left.
        {"its collider is disabled",
         [](SceneObject& w, SceneObject&) { w.getComponent<CharacterBody>()->setEnabled(false); },
         {"door exit Player", "Player exit door"}},
    };
    for (const Leaving& way : ways) {
        walker.transform().setPosition({0, 0.1f, 0});
        walkTo(3);
        frames(1);
        ASSERT_EQ(journal.front(), "door enter Player") << way.how;
        journal.clear();
        way.leave(walker, room);
        // Three frames, not one, so that an exit repeated on a later frame would show up in the
        // journal.
        frames(3);
        EXPECT_EQ(journal, way.heard) << way.how;
        journal.clear();
        // All three switches are turned back on, whichever one this case used. The walker has not
        // moved, so it must be reported as entering again.
        walker.setActive(true);
        room.setActive(true);
        body.setEnabled(true);
        frames(1);
        EXPECT_EQ(journal, (Journal{"door enter Player", "Player enter door"})) << way.how << ": back inside";
        // Takes the walker out of the volume and drops the exit lines this causes, so the next
        // case starts with an empty journal.
        walker.transform().setPosition({0, 0.1f, 0});
        frames(1);
        journal.clear();
    }
}

TEST_F(Triggers, AnEntityDestroyedInsideTheVolumeExitsAtOnce) {
    walkTo(3);
    frames(1);
    journal.clear();
    scene.destroy(walker);
    frames(1); // destroyed at the end of this frame
    // The destroyed walker hears nothing itself; only the door is told, and the frames that follow
    // must not tell it again.
    EXPECT_EQ(journal, (Journal{"door exit Player"}));
    frames(3);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Triggers, ADisabledVolumeLetsItsOccupantsGo) {
    walkTo(3);
    frames(1);
    journal.clear();
    // Only the collider goes, while the door object stays active, so both sides hear the exit.
    door.getComponent<BoxCollider>()->setEnabled(false);
    frames(2);
    EXPECT_EQ(journal, (Journal{"door exit Player", "Player exit door"}));
}

TEST_F(Triggers, AFailingHookIsLoggedAndTheOthersStillHearOfIt) {
    struct Clumsy : Behaviour {
        const char* typeName() const override { return "Clumsy"; }
        void onTriggerEnter(Collider&) override { throw GameError("dropped the keys"); }
    };
    // The door now has two behaviours listening, its log and this one, which throws. The Player's
    // line comes after the door's in the journal, so the throw must not cut delivery short.
    door.addComponent<Clumsy>();
    LogCapture log;
    walkTo(3);
    EXPECT_TRUE(log.contains("door/Clumsy.onTriggerEnter: dropped the keys"));
    EXPECT_EQ(journal, (Journal{"door enter Player", "Player enter door"}));
}

TEST_F(Triggers, AVolumeCarriedByAWalkerReportsTheWallsItReaches) {
    // The held item's hider travels with the player and notes the scenery it
    // overlaps; volumes that stand still never report what stands still.
    SceneObject& hider = box("hider", {0.9f, 1.5f, 0}, Vec3{0.4f}, 0, &walker);
    hider.getComponent<BoxCollider>()->setTrigger(true);
    logOn(hider);
    box("wall", {2.0f, 1.5f, 5}, {0.2f, 3, 2});
    frames(2);
    journal.clear();
    // The hider is now centred at x = 2.1 and overlaps the wall, which starts at 1.9. The walker's
    // own capsule ends at 1.7, so the overlap is the hider's alone.
    walker.transform().setPosition({1.2f, 0.1f, 5}); // the hider now reaches into the wall
    frames(1);
    EXPECT_EQ(journal, (Journal{"hider enter wall"}));
    journal.clear();
    walker.transform().setPosition({0, 0.1f, 5});
    frames(1);
    EXPECT_EQ(journal, (Journal{"hider exit wall"}));
    journal.clear();
    box("standing volume", {2.0f, 1.5f, 5}, Vec3{1}).getComponent<BoxCollider>()->setTrigger(true);
    frames(3);
    EXPECT_TRUE(journal.empty());
}

class Contacts : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Only the floor is logged by default; a crate adds lines of its own only if a test calls
        // logOn() for it.
        logOn(box("floor", {0, -0.5f, 0}, {20, 1, 20}));
    }
};

TEST_F(Contacts, BeginAndEndPairUp) {
    SceneObject& crate = box("crate", {0, 2, 0}, Vec3{1});
    EventLog& log = logOn(crate);
    auto& body = crate.addComponent<PhysicsBody>();
    // Long enough to land and come to rest, and the whole stay on the floor must give a single
    // begin for each side.
    frames(120); // falls, lands, settles
    EXPECT_EQ(journal, (Journal{"floor begin crate", "crate begin floor"}));
    // The crate's own record of the landing: the normal points up at it, and its downward motion
    // shows as a negative y.
    EXPECT_GT(log.lastBegin.normal().y, 0.99f) << "out of the floor, toward the crate";
    EXPECT_LT(log.lastBegin.relativeVelocity.y, -3.0f) << "it came down fast";
    EXPECT_EQ(log.lastBegin.body, nullptr) << "the floor has no body";
    ASSERT_FALSE(log.lastBegin.contacts.empty());
    EXPECT_NEAR(log.lastBegin.contacts.front().point.y, 0.0f, 0.15f);

    journal.clear();
    // Teleporting breaks the contact without any separating motion, and the end must still be
    // reported to both.
    body.transform().setPosition({0, 5, 0}); // lifted away
    frames(2);
    EXPECT_EQ(journal, (Journal{"floor end crate", "crate end floor"}));
    journal.clear();
    frames(60);
    EXPECT_EQ(journal, (Journal{"floor begin crate", "crate begin floor"})) << "and down again";
}

TEST_F(Contacts, ADisabledColliderEndsItsContacts) {
    SceneObject& crate = box("crate", {0, 0.6f, 0}, Vec3{1});
    crate.addComponent<PhysicsBody>();
    frames(20);
    journal.clear();
    // The crate carries no log here, so the floor's line is the only one expected.
    crate.setActive(false);
    frames(2);
    EXPECT_EQ(journal, (Journal{"floor end crate"}));
}

TEST_F(Contacts, TurningKinematicStartsContactsAfreshWithoutEnds) {
    // Items freeze once they settle and thaw when disturbed; that is no
    // parting from the floor they lie on.
    SceneObject& crate = box("crate", {0, 0.6f, 0}, Vec3{1});
    auto& body = crate.addComponent<PhysicsBody>();
    frames(20);
    journal.clear();
    // Freezing must not read as a parting: no end is written now, and thawing below gives a new
    // begin with no end before it.
    body.setKinematic(true);
    frames(5);
    EXPECT_TRUE(journal.empty());
    body.setKinematic(false);
    frames(2);
    EXPECT_EQ(journal, (Journal{"floor begin crate"}));
}

TEST_F(Contacts, LayersThatDoNotCollidePassThroughEachOther) {
    Layers::setName(12, "Ghost");
    // The floor is on the default layer, so the ghost drops through it, and a pair that is
    // filtered out must not produce contact events either.
    Layers::setCollision(12, Layers::kDefault, false);
    SceneObject& ghost = box("ghost", {0, 2, 0}, Vec3{1}, 12);
    ghost.addComponent<PhysicsBody>();
    frames(60);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace deeper
