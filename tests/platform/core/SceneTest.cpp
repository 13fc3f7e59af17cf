#include "Recorder.h"

#include "platform/core/ComponentBlocks.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace deeper {
namespace {

using testing::Recorder;
using Journal = std::vector<std::string>;

class SceneFixture : public ::testing::Test {
protected:
    // Time is global, so it is set back for each test. The frame loop is not handed a scene, which
    // is why this one has to be made the active one.
    void SetUp() override {
        Time::reset();
        Scene::setActive(&scene);
    }
    void frames(int n) { loop.runFixed(n); }

    Journal journal; // outlives the scene, whose teardown still writes to it
    Scene scene;
    FrameLoop loop{FrameHooks{}};
};

TEST_F(SceneFixture, HooksRunInLifecycleOrder) {
    SceneObject& o = scene.create("a");
    o.addComponent(std::make_unique<Recorder>(&journal, "a"));
    // Awake and enable have run inside addComponent, while start waits for the first frame.
    EXPECT_EQ(journal, (Journal{"a:awake", "a:enable"}));
    frames(2);
    scene.destroy(o);
    EXPECT_EQ(journal.back(), "a:update") << "destroying waits for the end of the frame";
    // The object still gets its update in this third frame, and only then disable and destroy.
    frames(1);
    EXPECT_EQ(journal, (Journal{"a:awake", "a:enable", "a:start", "a:update", "a:update", "a:update", "a:disable",
                                "a:destroy"}));
}

TEST_F(SceneFixture, FailureInOneHookIsLoggedAndOthersStillRun) {
    LogCapture log;
    auto& bad = static_cast<Recorder&>(scene.create("bad").addComponent(std::make_unique<Recorder>(&journal, "bad")));
    bad.failInUpdate = true;
    scene.create("good").addComponent(std::make_unique<Recorder>(&journal, "good"));
    frames(1);
    EXPECT_EQ(log.errorCount(), 1);
    // The message is put together from the object's name, the type name, the hook and the text of
    // the exception.
    EXPECT_TRUE(log.contains("bad/Recorder.update: boom"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good:update"), 1);
    frames(1);
    EXPECT_EQ(log.errorCount(), 2) << "a failure ends the step, not the behaviour";
}

// Destroying the parent takes its child and the child's component along, and every kind of handle
// to them must notice, including one converted to the base type.
TEST_F(SceneFixture, RefsReadNoneAfterDestroy) {
    SceneObject& parent = scene.create("parent");
    SceneObject& child = scene.create("child", &parent);
    auto& component = child.addComponent<Recorder>();
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Recorder> componentRef(component);
    Ref<Behaviour> baseRef(componentRef);

    scene.destroy(parent);
    EXPECT_TRUE(childRef) << "still alive until the end of the frame";
    frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    // An empty handle can be tested or read as null without harm, but going through the arrow
    // throws.
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_THROW(componentRef->enabled(), MissingReferenceError);
    EXPECT_THROW((void)childRef->name, MissingReferenceError);
    // A new object may reuse the slot; old handles must not see it.
    SceneObject& reused = scene.create("reused");
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Ref<SceneObject>(reused)->name, "reused");
}

TEST_F(SceneFixture, DestroyingAComponentLeavesTheObject) {
    SceneObject& o = scene.create("o");
    auto& r = o.addComponent<Recorder>();
    Ref<Recorder> ref(r);
    scene.destroy(r);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<SceneObject>(o));
    EXPECT_TRUE(o.components().empty());
}

TEST_F(SceneFixture, ActiveInHierarchyDrivesEnableAndDisable) {
    SceneObject& root = scene.create("root");
    SceneObject& mid = scene.create("mid", &root);
    SceneObject& leaf = scene.create("leaf", &mid);
    leaf.addComponent(std::make_unique<Recorder>(&journal, "leaf"));
    // Drops the awake and enable entries from setup, so that only the changes below are compared.
    journal.clear();

    mid.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
    // The leaf is already off through mid, so this brings no second disable. Hooks follow the
    // combined state of the whole chain, and only when that changes.
    root.setActive(false);
    mid.setActive(true); // still hidden by root
    EXPECT_EQ(journal, (Journal{"leaf:disable"}));
    root.setActive(true);
    EXPECT_EQ(journal, (Journal{"leaf:disable", "leaf:enable"}));
    frames(1);
    EXPECT_EQ(journal.back(), "leaf:update");
}

// Switched-off behaviours leave the frame's lists and come back to them, so a
// scene of mostly hidden rooms does not walk past them every frame.
TEST_F(SceneFixture, ABehaviourSwitchedOffAndOnStartsOnceAndUpdatesOnceAFrame) {
    SceneObject& o = scene.create("o");
    o.addComponent(std::make_unique<Recorder>(&journal, "o"));
    o.setActive(false); // before its first frame
    // Neither frame runs start, because the behaviour is off; it is still owed when the object
    // comes back.
    frames(2);
    // Going on, off and on between two frames could enter the behaviour in the frame's lists
    // twice. One update per frame afterwards shows that it did not.
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    journal.clear();
    frames(2);
    EXPECT_EQ(journal, (Journal{"o:start", "o:update", "o:update"}));
    // The same flips again on a behaviour that has already started: start must not run a second
    // time.
    o.setActive(false);
    frames(1);
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"o:update"}));
}

TEST_F(SceneFixture, AwakeWaitsForTheObjectToBeActive) {
    // The object is off before the component is added, so even awake is held back.
    SceneObject& o = scene.create("o");
    o.setActive(false);
    auto& r = static_cast<Recorder&>(o.addComponent(std::make_unique<Recorder>(&journal, "o")));
    EXPECT_TRUE(journal.empty());
    r.setEnabled(false);
    o.setActive(true);
    EXPECT_EQ(journal, (Journal{"o:awake"})) << "awake runs for a disabled behaviour, enable does not";
    // A frame passes with the behaviour disabled and adds nothing, so start is tied to being
    // enabled and not merely to being awake.
    frames(1);
    EXPECT_EQ(journal.size(), 1u);
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal, (Journal{"o:awake", "o:enable", "o:start", "o:update"}));
}

// Adds a behaviour to the scene from within an update, while the scene is still going through its
// behaviours. It does so once, and the journal has to be set before the first frame or the new
// Recorder notes nothing.
class Spawner : public Behaviour {
public:
    const char* typeName() const override { return "Spawner"; }
    void update() override {
        if (spawned) return;
        spawned = true;
        object().scene().create("spawned").addComponent(std::make_unique<Recorder>(journal, "spawned"));
    }
    Journal* journal = nullptr;
    bool spawned = false;
};

TEST_F(SceneFixture, BehaviourCreatedInUpdateStartsNextFrame) {
    auto& spawner = scene.create("spawner").addComponent<Spawner>();
    spawner.journal = &journal;
    frames(1);
    // Creation runs awake and enable at once, but the newcomer does not join the frame under way.
    EXPECT_EQ(journal, (Journal{"spawned:awake", "spawned:enable"}));
    frames(1);
    EXPECT_EQ(journal, (Journal{"spawned:awake", "spawned:enable", "spawned:start", "spawned:update"}));
}

// Overrides no hook, so it serves purely as something for the lookups to find.
class Quiet : public Behaviour {
public:
    const char* typeName() const override { return "Quiet"; }
};

TEST_F(SceneFixture, FindsActiveObjectsByNameAndPath) {
    SceneObject& map = scene.create("Map");
    SceneObject& room = scene.create("Room", &map);
    SceneObject& lamp = scene.create("Lamp", &room);
    lamp.addComponent<Quiet>();
    EXPECT_EQ(scene.find("Lamp"), &lamp);
    EXPECT_EQ(scene.find("Map/Room/Lamp"), &lamp);
    EXPECT_EQ(map.findChild("Room/Lamp"), &lamp);
    EXPECT_EQ(map.getComponentInChildren<Quiet>(), lamp.getComponent<Quiet>());
    // The lamp's own flag is still on; it drops out of the lookups because its parent is off.
    // Passing true to getComponentInChildren takes inactive objects in again.
    room.setActive(false);
    EXPECT_EQ(scene.find("Lamp"), nullptr);
    EXPECT_EQ(map.getComponentInChildren<Quiet>(), nullptr);
    EXPECT_NE(map.getComponentInChildren<Quiet>(true), nullptr);
    EXPECT_EQ(map.findChild("Room/Lamp"), &lamp) << "paths below an object see inactive children";
}

// Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s. A single frame is
// shorter than a step, so some frames run none, and the time left over must carry into the next or
// steps would be lost.
TEST_F(SceneFixture, PhysicsStepsFollowOwedTime) {
    int steps = 0;
    FrameLoop counting{FrameHooks{nullptr,
                                  [&](float dt) {
                                      EXPECT_FLOAT_EQ(dt, 0.02f);
                                      ++steps;
                                  },
                                  nullptr, nullptr, nullptr}};
    counting.runFixed(60, 1.0f / 60.0f);
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_EQ(Time::frameCount(), 60);
}

// A level wakes each room and hides it again at once: the frame's lists must
// come back to what they held, and the room's behaviours start once it is shown.
TEST_F(SceneFixture, HidingWhatWasJustWokenLeavesTheFrameListsAsTheyWere) {
    scene.create("waiting").addComponent(std::make_unique<Recorder>(&journal, "waiting"));
    const size_t before = scene.pendingStartCount();
    SceneObject* room = nullptr;
    {
        Scene::ActivationBatch batch(scene);
        room = &scene.create("room");
        for (const char* part : {"a", "b", "c"}) {
            scene.create(part, room).addComponent(std::make_unique<Recorder>(&journal, part));
        }
    }
    EXPECT_EQ(scene.pendingStartCount(), before + 3);
    room->setActive(false);
    EXPECT_EQ(scene.pendingStartCount(), before);
    room->setActive(true);
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"waiting:start", "a:start", "b:start", "c:start", "waiting:update", "a:update",
                                "b:update", "c:update"}));
}

// Hides another object and shows it again from its update, as a door does with
// the rooms behind it.
class Blinker : public Behaviour {
public:
    const char* typeName() const override { return "Blinker"; }
    void update() override {
        other->setActive(false);
        other->setActive(true);
    }
    SceneObject* other = nullptr;
};

// The update phase runs what was in its list when it began; a behaviour that left
// and came back during it waits for the next frame, even when it was the last.
TEST_F(SceneFixture, ABehaviourHiddenAndShownDuringTheUpdatesWaitsForTheNextFrame) {
    auto& blinker = scene.create("blinker").addComponent<Blinker>();
    SceneObject& lamp = scene.create("lamp");
    lamp.addComponent(std::make_unique<Recorder>(&journal, "lamp"));
    blinker.other = &lamp;
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"lamp:start", "lamp:disable", "lamp:enable"}));
}

// Objects take a slot in the handle table only when a handle is asked for; a
// level makes about 130,000 objects and components and points at few of them.
TEST_F(SceneFixture, HandlesAreTakenWhenAskedForAndGivenBackOnDestroy) {
    const uint32_t liveBefore = liveHandleCount();
    const uint32_t slotsBefore = heldHandleSlots();
    SceneObject& room = scene.create("room");
    std::vector<SceneObject*> points;
    for (int i = 0; i < 40; ++i) points.push_back(&scene.create("P" + std::to_string(i), &room));
    auto& lamp = points[7]->addComponent<Quiet>();
    EXPECT_EQ(liveHandleCount(), liveBefore + 2 * 41 + 1) << "every object, transform and component is alive";
    EXPECT_EQ(heldHandleSlots(), slotsBefore) << "nothing asked for a handle yet";

    Ref<Quiet> lampRef(lamp);
    Ref<SceneObject> pointRef(*points[3]);
    EXPECT_EQ(heldHandleSlots(), slotsBefore + 2);
    EXPECT_EQ(lampRef.get(), &lamp);
    EXPECT_EQ(Ref<SceneObject>(*points[3]).index(), pointRef.index()) << "asked again, the same handle";

    // Destroying frees the slot; the next object to ask takes it, and the old
    // handle must not answer for the new object.
    const uint32_t freed = pointRef.index();
    scene.destroyImmediate(*points[3]);
    EXPECT_FALSE(pointRef);
    EXPECT_EQ(heldHandleSlots(), slotsBefore + 1);
    SceneObject& later = scene.create("later");
    ASSERT_EQ(later.handleIndex(), freed);
    EXPECT_FALSE(pointRef);
    EXPECT_FALSE(pointRef.sameHandle(Ref<SceneObject>(later)));
    EXPECT_EQ(Ref<SceneObject>(later).get(), &later);

    scene.destroyImmediate(room);
    scene.destroyImmediate(later);
    EXPECT_FALSE(lampRef);
    EXPECT_EQ(liveHandleCount(), liveBefore);
    EXPECT_EQ(heldHandleSlots(), slotsBefore);
}

// Destroys an object there and then from a hook, as a loader's cleanup might.
class Demolisher : public Behaviour {
public:
    const char* typeName() const override { return "Demolisher"; }
    void onEnable() override { demolish("enable", onEnableVictim); }
    void onDisable() override { demolish("disable", onDisableVictim); }
    Journal* journal = nullptr;
    SceneObject* onEnableVictim = nullptr;
    SceneObject* onDisableVictim = nullptr;

private:
    void demolish(const char* hook, SceneObject* victim) {
        if (journal) journal->push_back(std::string("d:") + hook);
        if (victim) scene().destroyImmediate(*victim);
    }
};

// A walk that wakes or hides a tree must stop at an object a hook destroyed
// under it (the address sanitizer reports a walk that reads it after), and a
// batch must not wake a second tree the first one's hooks destroyed.
TEST_F(SceneFixture, AWalkStopsAtWhatItsHooksDestroy) {
    enum class Way { batch, activate, hide };
    enum class Victim { root, nextSibling, nextRoot };
    struct Case {
        const char* name;
        Way way;
        Victim victim;
        Journal wanted;
    };
    const Journal rootGoesWhileWaking = {"root:awake",   "root:enable",  "a:awake",   "a:enable",  "d:enable",
                                         "root:disable", "root:destroy", "a:disable", "a:destroy", "d:disable"};
    const Journal siblingGoesWhileWaking = {"root:awake", "root:enable", "a:awake", "a:enable", "d:enable"};
    const std::vector<Case> cases = {
        {"a batch wakes, the root goes", Way::batch, Victim::root, rootGoesWhileWaking},
        {"a batch wakes, the next sibling goes", Way::batch, Victim::nextSibling, siblingGoesWhileWaking},
        {"a batch wakes, the next tree goes",
         Way::batch,
         Victim::nextRoot,
         {"root:awake", "root:enable", "a:awake", "a:enable", "d:enable", "b:awake", "b:enable"}},
        {"activating, the root goes", Way::activate, Victim::root, rootGoesWhileWaking},
        {"activating, the next sibling goes", Way::activate, Victim::nextSibling, siblingGoesWhileWaking},
        {"hiding, the root goes",
         Way::hide,
         Victim::root,
         {"root:disable", "a:disable", "d:disable", "root:destroy", "a:destroy", "b:disable", "b:destroy"}},
        {"hiding, the next sibling goes",
         Way::hide,
         Victim::nextSibling,
         {"root:disable", "a:disable", "d:disable", "b:disable", "b:destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t liveBefore = liveHandleCount();
        SceneObject* root = nullptr;
        {
            std::optional<Scene::ActivationBatch> batch;
            if (c.way == Way::batch) batch.emplace(scene);
            root = &scene.create("root");
            if (c.way == Way::activate) root->setActive(false);
            root->addComponent(std::make_unique<Recorder>(&journal, "root"));
            scene.create("a", root).addComponent(std::make_unique<Recorder>(&journal, "a"));
            auto& demolisher = scene.create("d", root).addComponent<Demolisher>();
            SceneObject& sibling = scene.create("b", root);
            sibling.addComponent(std::make_unique<Recorder>(&journal, "b"));
            SceneObject* victim = c.victim == Victim::root ? root : &sibling;
            if (c.victim == Victim::nextRoot) {
                victim = &scene.create("next");
                victim->addComponent(std::make_unique<Recorder>(&journal, "next"));
            }
            demolisher.journal = &journal;
            (c.way == Way::hide ? demolisher.onDisableVictim : demolisher.onEnableVictim) = victim;
        }
        if (c.way == Way::activate) root->setActive(true);
        if (c.way == Way::hide) {
            journal.clear();
            root->setActive(false);
        }
        EXPECT_EQ(journal, c.wanted);
        while (!scene.roots().empty()) scene.destroyImmediate(*scene.roots().back());
        EXPECT_EQ(liveHandleCount(), liveBefore);
        journal.clear();
    }
}

// No frame ever runs in this scene, so there is no start, yet disable still comes before destroy
// when it goes out of scope.
TEST_F(SceneFixture, SceneTeardownRunsDestroyHooks) {
    {
        Scene local;
        local.create("x").addComponent(std::make_unique<Recorder>(&journal, "x"));
    }
    EXPECT_EQ(journal, (Journal{"x:awake", "x:enable", "x:disable", "x:destroy"}));
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

// An object's lists of components and children live in the scene's blocks, the
// longest ones past the largest block in the general heap; growing across that
// line and back must hand every byte back where it came from.
TEST(SceneObjectLists, ListsOfAnyLengthGiveTheirMemoryBack) {
    Scene scene;
    const size_t blocksBefore = ComponentBlocks::shared().blocksInUse();
    const uint32_t handlesBefore = liveHandleCount();
    for (size_t count : {size_t{1}, size_t{5}, size_t{127}, size_t{129}, size_t{300}}) {
        SCOPED_TRACE(count);
        SceneObject& o = scene.create("holder");
        o.reserve(count / 2, count / 2);
        for (size_t i = 0; i < count; ++i) {
            o.addComponent<Recorder>();
            scene.create("child", &o);
        }
        EXPECT_EQ(o.components().size(), count);
        EXPECT_EQ(o.transform().childCount(), count);
        scene.destroyImmediate(o);
        EXPECT_EQ(ComponentBlocks::shared().blocksInUse(), blocksBefore);
        EXPECT_EQ(liveHandleCount(), handlesBefore);
    }
}

// Something a component may be besides a component, laid after its component part.
struct Labelled {
    virtual ~Labelled() = default;
    int label = 7;
};

template <int N>
class Part : public Behaviour {
public:
    const char* typeName() const override { return "Part"; }
};

template <int N>
class LabelledPart : public Behaviour, public Labelled {
public:
    const char* typeName() const override { return "LabelledPart"; }
};

// The scene remembers the last few types it was asked about; more types than it
// keeps, asked again and again, must still give the same answers as a cast,
// including the place of a part that does not start where the component does.
TEST(SceneObjectTypes, ComponentsAreFoundByBaseAndInterfaceAsOftenAsAsked) {
    Scene scene;
    std::vector<SceneObject*> objects;
    auto add = [&](std::unique_ptr<Component> c) {
        objects.push_back(&scene.create(c->typeName()));
        objects.back()->addComponent(std::move(c));
    };
    add(std::make_unique<Part<0>>());
    add(std::make_unique<LabelledPart<0>>());
    add(std::make_unique<Part<1>>());
    add(std::make_unique<LabelledPart<1>>());
    add(std::make_unique<Part<2>>());
    add(std::make_unique<LabelledPart<2>>());
    add(std::make_unique<Part<3>>());
    add(std::make_unique<LabelledPart<3>>());
    add(std::make_unique<Part<4>>());
    add(std::make_unique<LabelledPart<4>>());
    add(std::make_unique<Recorder>());
    for (int round = 0; round < 3; ++round) {
        for (SceneObject* o : objects) {
            SCOPED_TRACE(o->name + " round " + std::to_string(round));
            Component& c = *o->components().front();
            EXPECT_EQ(o->getComponent<Labelled>(), dynamic_cast<Labelled*>(&c));
            EXPECT_EQ(o->getComponent<Behaviour>(), dynamic_cast<Behaviour*>(&c));
            EXPECT_EQ(o->getComponent<Recorder>(), dynamic_cast<Recorder*>(&c));
            if (Labelled* l = o->getComponent<Labelled>()) {
                EXPECT_EQ(l->label, 7);
            }
        }
    }
}

// Roots 1 and 4 are destroyed and root 3 moves under root 0, which leaves 0, 2 and 5, with the
// late one at the end. Filling a gap with the last root would break this order.
TEST(SceneRoots, DestroyingRootsKeepsTheOthersInCreationOrder) {
    Scene scene;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(&scene.create("root" + std::to_string(i)));
    scene.destroy(*made[1]);
    scene.destroy(*made[4]);
    // Carries out the removals at once, as no frame loop runs here.
    scene.flushDestroys();
    made[3]->transform().setParent(&made[0]->transform());
    scene.create("late");
    std::vector<std::string> names;
    for (SceneObject* root : scene.roots()) names.push_back(root->name);
    EXPECT_EQ(names, (std::vector<std::string>{"root0", "root2", "root5", "late"}));
    EXPECT_EQ(scene.find("root5"), made[5]);
}

} // namespace
} // namespace deeper
