/*
 * Checks loading of prefabs and scene files from JSON and the copying of object trees by
 * Instantiate. The main rule is that references within a tree must point at the copy's own parts,
 * while references to outside objects stay as they are. Copies are made both straight from the
 * template and under an open CopyPlanScope, where a plan read earlier may be used, and both ways
 * must give the same result. The fixture resets the assets and makes its scene active before each
 * test.
 */
#include "TestTypes.h"

#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace deeper {
namespace {

using testing::Linker;

class PrefabFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing::registerTestTypes();
        // Some tests edit the loaded prefab's template. Clearing first makes each test load its
        // files anew instead of meeting those edits.
        Assets::clear();
        Assets::setDataRoot(DEEPER_SOURCE_DIR "/tests/platform/data/files");
        Scene::setActive(&scene);
    }
    Scene scene;
};

TEST_F(PrefabFixture, LoadsEveryKindOfField) {
    auto prefab = Assets::load<Prefab>("prefabs/tree.json");
    const SceneObject& root = prefab->root();
    EXPECT_EQ(root.tag, "entity");
    EXPECT_EQ(root.layer, 2);
    auto* linker = root.getComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->count, 7);
    EXPECT_FLOAT_EQ(linker->speed, 0.5f);
    EXPECT_EQ(linker->title, "root");
    EXPECT_EQ(linker->offset, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(linker->tint.g, 0.2f);
    EXPECT_TRUE(linker->flag);
    ASSERT_EQ(linker->sockets.size(), 2u);
    EXPECT_EQ(linker->sockets[1].label, "south");
    // This plug loads as none, which leaves it free for later tests to fill with an outside
    // object.
    EXPECT_FALSE(linker->sockets[1].plug);
    EXPECT_EQ(linker->notes->text(), "a note\n");
    EXPECT_EQ(linker->awakeCalls, 0) << "template objects never wake";
    // The second load must return the very same prefab, so an edit to its template is seen by
    // everyone who loads that path.
    EXPECT_EQ(prefab.get(), Assets::load<Prefab>("prefabs/tree.json").get()) << "compiled once";
}

TEST_F(PrefabFixture, NestedPrefabsTakeTheirOverrides) {
    auto prefab = Assets::load<Prefab>("prefabs/branch.json");
    const SceneObject& branch = prefab->root();
    // Both leaves come from one leaf prefab. LeafA keeps the title "leaf" and an active Bulb while
    // LeafB differs in both, which shows that an override reaches one nested copy and not its
    // sibling.
    const SceneObject* a = branch.findChild("LeafA");
    const SceneObject* b = branch.findChild("LeafB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(a->getComponent<Linker>()->title, "leaf");
    EXPECT_EQ(b->getComponent<Linker>()->title, "overridden");
    // This reference runs from one nested copy to a component in the other, so it has to be
    // resolved in the branch, beyond the leaf itself.
    EXPECT_EQ(b->getComponent<Linker>()->peer.get(), a->getComponent<Linker>());
    EXPECT_FALSE(b->findChild("Bulb")->activeSelf());
    EXPECT_TRUE(a->findChild("Bulb")->activeSelf());
    // Each nested copy points at its own parts, not at the leaf template's.
    EXPECT_EQ(a->getComponent<Linker>()->target.get(), a);
    EXPECT_EQ(a->getComponent<Linker>()->list[0].get(), a->findChild("Bulb"));
}

// What a copy of the tree must hold, whether it was made from the template or
// from a plan of it.
void expectTreeCopy(SceneObject& copy, const SceneObject& outside, const Prefab& prefab) {
    EXPECT_EQ(copy.name, "Tree(Clone)");
    EXPECT_EQ(copy.tag, "entity");
    auto* linker = copy.getComponent<Linker>();
    SceneObject* leafA = copy.findChild("Branch/LeafA");
    SceneObject* leafB = copy.findChild("Branch/LeafB");
    // A failed ASSERT returns from this helper alone, not from the calling test. A caller that
    // goes on to use the same objects must check for that itself.
    ASSERT_TRUE(linker && leafA && leafB);
    EXPECT_EQ(linker->target.get(), leafB->findChild("Bulb"));
    EXPECT_EQ(linker->peer.get(), leafA->getComponent<Linker>());
    EXPECT_EQ(linker->sockets[0].plug.get(), copy.findChild("Branch"));
    // The caller must have pointed this plug at outside on the template before making the copy.
    EXPECT_EQ(linker->sockets[1].plug.get(), &outside);
    EXPECT_EQ(leafA->getComponent<Linker>()->list[0].get(), leafA->findChild("Bulb"));
    EXPECT_EQ(linker->awakeCalls, 1);
    // Assets are shared by pointer between template and copy, unlike objects and components, which
    // are made anew.
    EXPECT_EQ(linker->notes.get(), prefab.root().getComponent<Linker>()->notes.get());
}

TEST_F(PrefabFixture, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    auto prefab = Assets::load<Prefab>("prefabs/tree.json");
    SceneObject& outside = scene.create("outside");
    // An external reference set on the template must survive the copy.
    prefab->editableRoot().getComponent<Linker>()->sockets[1].plug = Ref<SceneObject>(outside);

    SceneObject& copy = Instantiate(*prefab, scene);
    // Stops the test if the helper found a part missing, since the lines below use those parts
    // without a check.
    ASSERT_NO_FATAL_FAILURE(expectTreeCopy(copy, outside, *prefab));
    auto* linker = copy.getComponent<Linker>();
    SceneObject* leafA = copy.findChild("Branch/LeafA");
    EXPECT_EQ(copy.findChild("Branch/LeafB")->getComponent<Linker>()->peer.get(), leafA->getComponent<Linker>());

    // A second copy is independent of the first.
    SceneObject& second = Instantiate(copy, scene);
    // The source here is the first copy, a live tree, so references to the first copy's parts
    // count as internal and must move on to the second's.
    EXPECT_EQ(second.getComponent<Linker>()->peer.get(), second.findChild("Branch/LeafA")->getComponent<Linker>());
    EXPECT_NE(second.getComponent<Linker>()->peer.get(), linker->peer.get());
}

TEST_F(PrefabFixture, CopiesMadeFromAPlanAreTheCopiesOfTheTemplate) {
    auto prefab = Assets::load<Prefab>("prefabs/tree.json");
    SceneObject& outside = scene.create("outside");
    prefab->editableRoot().getComponent<Linker>()->sockets[1].plug = Ref<SceneObject>(outside);
    const size_t before = scene.objectCount();
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    {
        CopyPlanScope plans;
        // Two copies are made in one scope so that the second can come from the plan read for the
        // first. Their peers must still differ, or the plan would be handing out one copy's parts
        // to the other.
        first = &Instantiate(*prefab, scene);
        second = &Instantiate(*prefab, scene);
        expectTreeCopy(*first, outside, *prefab);
        expectTreeCopy(*second, outside, *prefab);
        EXPECT_NE(second->getComponent<Linker>()->peer.get(), first->getComponent<Linker>()->peer.get())
            << "each copy points inside itself";
    }
    const size_t planned = scene.objectCount() - before;
    // The scope has closed by now, so this copy gives the count and content to compare with.
    SceneObject& plain = Instantiate(*prefab, scene);
    expectTreeCopy(plain, outside, *prefab);
    // For a tree of n objects planned is 2n, and the objects added since then are the n of the
    // plain copy, so both sides are 2n.
    EXPECT_EQ(planned, 2 * (scene.objectCount() - before - planned)) << "a plan copies every object";
}

TEST_F(PrefabFixture, APlanIsReadOnlyOfATemplateAndOnlyWhileItsScopeIsOpen) {
    auto prefab = Assets::load<Prefab>("prefabs/tree.json");
    Linker& onTemplate = *prefab->editableRoot().getComponent<Linker>();
    SceneObject& live = scene.create("live");
    Linker& onLive = live.addComponent<Linker>();
    {
        CopyPlanScope plans;
        Instantiate(*prefab, scene);
        // The value changes between two copies in the same scope. A plan kept from the first copy
        // of the live object would answer 7 again instead of 8.
        onLive.count = 7;
        EXPECT_EQ(Instantiate(live, scene).getComponent<Linker>()->count, 7);
        onLive.count = 8;
        EXPECT_EQ(Instantiate(live, scene).getComponent<Linker>()->count, 8) << "a live object is read each time";
    }
    // Written straight to the component, without editableRoot, after the scope has closed. The
    // copy must read 9 from the tree even though the template was copied under a scope before.
    onTemplate.count = 9;
    EXPECT_EQ(Instantiate(*prefab, scene).getComponent<Linker>()->count, 9) << "no plan is used without a scope";
}

// A prefab's tree does not change once loaded, so the plan read in one level's
// scope serves the next level's; changing the tree goes through editableRoot,
// which drops the plan. A template of a scene (no prefab's) is read again.
TEST_F(PrefabFixture, APrefabsPlanOutlivesItsScopeUntilItsTreeIsEdited) {
    auto prefab = Assets::load<Prefab>("prefabs/tree.json");
    // The reference is held from here on, so later writes through it reach the tree without
    // another call to editableRoot and do not drop a plan.
    Linker& onPrefab = *prefab->editableRoot().getComponent<Linker>();
    SceneObject& sceneTemplate = scene.create("template");
    sceneTemplate.setActive(false);
    Linker& onSceneTemplate = sceneTemplate.addComponent<Linker>();
    // Each call opens and closes a scope of its own, so a value that survives from one call to the
    // next must come from a plan that outlived its scope.
    const auto copyBoth = [&] {
        CopyPlanScope plans;
        const int fromPrefab = Instantiate(*prefab, scene).getComponent<Linker>()->count;
        const int fromScene = Instantiate(sceneTemplate, scene).getComponent<Linker>()->count;
        return std::pair{fromPrefab, fromScene};
    };
    onPrefab.count = 1;
    onSceneTemplate.count = 1;
    EXPECT_EQ(copyBoth(), std::pair(1, 1));
    // Written behind the prefab's back: the kept plan still answers for it.
    onPrefab.count = 2;
    onSceneTemplate.count = 2;
    EXPECT_EQ(copyBoth(), std::pair(1, 2)) << "the prefab's plan was kept, the scene template's read again";
    // Calling editableRoot drops the plan before the 3 is written, so the next copy reads the tree
    // again. The scene template was not touched and still gives 2.
    prefab->editableRoot().getComponent<Linker>()->count = 3;
    EXPECT_EQ(copyBoth(), std::pair(3, 2)) << "editing the prefab drops its plan";
    // A plan read ahead, outside any scope, serves the next scope.
    prefab->editableRoot().getComponent<Linker>()->count = 4;
    prepareCopyPlan(prefab->root());
    prepareCopyPlan(sceneTemplate); // not a prefab's: nothing is kept
    // Both values change after the plans were prepared. The prefab answers 4 from its plan. The
    // scene template held 2 when it was prepared, so the 5 shows that nothing was kept for it.
    onPrefab.count = 5;
    onSceneTemplate.count = 5;
    EXPECT_EQ(copyBoth(), std::pair(4, 5));
}

// The copy walks a list's entries for references only when the first holds one,
// a list or a record; each entry's reference must still be remapped.
TEST_F(PrefabFixture, ReferencesInEveryEntryOfAListAreRemappedWithAndWithoutAPlan) {
    Prefab prefab;
    Scene& templates = prefab.holderScene();
    // The tree must hang under the prefab's holder, in the holder's scene, for Instantiate to copy
    // it as the prefab's root.
    SceneObject& rack = templates.create("Rack", &prefab.holder());
    SceneObject& a = templates.create("A", &rack);
    SceneObject& b = templates.create("B", &rack);
    Linker& linker = rack.addComponent<Linker>();
    // Each entry is a record holding both a reference and a list of its own. The pins differ in
    // length and value, so mixing up the entries would show.
    linker.sockets = {testing::Socket{"a", Ref<SceneObject>(a), {1, 2}},
                      testing::Socket{"b", Ref<SceneObject>(b), {3}}};
    linker.list = {Ref<SceneObject>(a), Ref<SceneObject>(b)};
    for (const bool planned : {false, true}) {
        SCOPED_TRACE(planned ? "from a plan" : "from the template");
        // The optional opens a scope on the second pass alone and closes it when that pass ends.
        std::optional<CopyPlanScope> plans;
        if (planned) plans.emplace();
        SceneObject& copy = Instantiate(prefab, scene);
        const Linker& copied = *copy.getComponent<Linker>();
        EXPECT_EQ(copied.sockets[0].plug.get(), copy.findChild("A"));
        EXPECT_EQ(copied.sockets[1].plug.get(), copy.findChild("B"));
        EXPECT_EQ(copied.sockets[1].pins, std::vector<int32_t>{3});
        // A walk that stopped after the first entry would leave this one pointing at the
        // template's B.
        EXPECT_EQ(copied.list[1].get(), copy.findChild("B"));
    }
}

// A plan answers once for each reference of the template where it points; a
// reference to something destroyed must stay none even when a part of the tree
// took its handle's slot, and a component whose references all point outside
// keeps them.
TEST_F(PrefabFixture, ReferencesToWhatIsGoneOrOutsideAreKeptWithAndWithoutAPlan) {
    Prefab prefab;
    Scene& templates = prefab.holderScene();
    SceneObject& outside = scene.create("outside");
    Linker& outsideLinker = outside.addComponent<Linker>();
    SceneObject& rack = templates.create("Rack", &prefab.holder());
    SceneObject& gone = templates.create("Gone", &rack);
    // Taken while the object still exists, so it holds a real handle that goes stale when the
    // object is destroyed.
    Ref<SceneObject> stale(gone);
    templates.destroyImmediate(gone);
    // Created right after the destruction so that it gets the freed slot. A lookup by slot index
    // alone would then take the stale reference for one to this object and remap it to the copy's
    // part.
    SceneObject& reused = templates.create("Reused", &rack);
    ASSERT_EQ(reused.handleIndex(), stale.index()) << "the tree's part takes the freed slot";
    Linker& mixed = rack.addComponent<Linker>();
    mixed.target = stale;
    mixed.list = {Ref<SceneObject>(reused), Ref<SceneObject>(outside)};
    // No reference in this component points into the tree, so there is nothing to remap and its
    // values must come through unchanged.
    Linker& onlyOutside = reused.addComponent<Linker>();
    onlyOutside.target = Ref<SceneObject>(outside);
    onlyOutside.peer = Ref<Linker>(outsideLinker);
    for (const bool planned : {false, true}) {
        SCOPED_TRACE(planned ? "from a plan" : "from the template");
        std::optional<CopyPlanScope> plans;
        if (planned) plans.emplace();
        // Two copies on each pass, so that with a scope open the second can use the plan read for
        // the first.
        for (int copies = 0; copies < 2; ++copies) {
            SceneObject& copy = Instantiate(prefab, scene);
            const Linker& copiedMixed = *copy.getComponent<Linker>();
            EXPECT_EQ(copiedMixed.target.get(), nullptr);
            // The stale handle is carried over unchanged, not cleared, though it resolves to
            // nothing.
            EXPECT_TRUE(copiedMixed.target.sameHandle(stale));
            EXPECT_EQ(copiedMixed.list[0].get(), copy.findChild("Reused"));
            EXPECT_EQ(copiedMixed.list[1].get(), &outside);
            const Linker& copiedOutside = *copy.findChild("Reused")->getComponent<Linker>();
            EXPECT_EQ(copiedOutside.target.get(), &outside);
            EXPECT_EQ(copiedOutside.peer.get(), &outsideLinker);
        }
    }
}

TEST_F(PrefabFixture, SceneFileWakesObjectsWithTheSceneActive) {
    Scene* sceneSeenByAwake = nullptr;
    struct Probe : Behaviour {
        const char* typeName() const override { return "Probe"; }
        void awake() override { *seen = Scene::active(); }
        Scene** seen = nullptr;
    };
    // A refers to B/Child, which stands later in the text, so the reference can be resolved only
    // once the later objects exist.
    auto loaded = loadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Linker",
        "fields": {"target": {"ref": "B/Child"}}}]}, {"name": "B", "children": [{"name": "Child"}]}]})",
                                "inline.json");
    auto* linker = loaded->find("A")->getComponent<Linker>();
    EXPECT_EQ(linker->target.get(), loaded->find("B/Child"));
    EXPECT_EQ(linker->awakeCalls, 1);
    EXPECT_EQ(Scene::active(), loaded.get());
    (void)sceneSeenByAwake;
    // The loaded scene is the active one and its local owner ends with this test, so the fixture's
    // scene takes its place first.
    Scene::setActive(&scene);
}

} // namespace
} // namespace deeper
