/*
 * Drives the player's inventory, the use button and the held item through their public methods and
 * checks the state they leave behind. Each test gets a fresh ItemBench scene with a player and a
 * button, makes its items, then has the player take them directly or targets them with
 * actionAvailable followed by PressDown and PressUp. Results are read from the shared player and
 * button: selection, callbacks, captions, parents and flags. Where an effect needs the loop,
 * frames must be run before it is checked.
 */
#include "ItemBench.h"

#include "level/AutomaticDoorScr.h"
#include "level/GateRoomScr.h"
#include "level/button.h"
#include "level/fuzeBox.h"
#include "objects/DoorActivator.h"
#include "objects/MiniMap.h"
#include "objects/StandartDoorScr.h"
#include "objects/TimeWarpDegreeDetector.h"
#include "objects/lightingCalculator.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "player/itemInHandHider.h"
#include "player/testPlayer.h"

#include <string>
#include <vector>

namespace deeper::objecttest {
namespace {

// A player (camera, left-hand holder, throwing hand) at (5, 1, 5) looking along
// +z, and the use button with its caption and message line.
class PlayerBench : public ItemBench {
protected:
    // The base set-up has to come first, because addPlayer builds into its scene and runs a frame
    // on its loop. The player has therefore lived through one frame, on touch controls, when a
    // test body starts.
    void SetUp() override {
        ItemBench::SetUp();
        const PlayerParts parts = addPlayer(false);
        player = parts.player;
        button = parts.button;
    }

    // A tool or plain item lying frozen in the room, not yet taken.
    template <class T = throwable>
    T& tool(const std::string& name, const std::string& tag = "activeItem") {
        // The component is added and given its generator while the object is still inactive, so
        // activation finds it ready. Fields particular to T are set by the caller afterwards,
        // before the item is taken.
        SceneObject& o = lyingItem(name, tag);
        T& t = o.addComponent<T>();
        t.mapGen = gen;
        o.setActive(true);
        return t;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : player->inventory) out.push_back(r.throwableScr->name());
        return out;
    }
    std::string selected() const { return player->activeItem ? player->activeItem->name() : ""; }

    testPlayer* player = nullptr;
    useButton* button = nullptr;
};

using Inventory = PlayerBench;

TEST_F(Inventory, TakingSelectsAtOnceAndSelectionWrapsBothWays) {
    for (const char* n : {"A", "B", "C"}) player->TakeItem(tool(n));
    EXPECT_EQ(selected(), "C") << "the last one taken";
    EXPECT_TRUE(player->itemObj->activeSelf());
    EXPECT_FALSE(player->inventory[0].throwableScr->object().activeSelf()) << "only the selected item shows";
    EXPECT_EQ(player->inventory[2].throwableScr->transform().parent(), &player->itemInHand->transform());
    EXPECT_FALSE(player->inventory[2].throwableScr->col->enabled());
    // The selected index runs 2, 0, 2, 1 from here: right from C wraps to A, left wraps back to C,
    // and the next step left needs no wrap.
    player->ChangeItemToRight();
    EXPECT_EQ(selected(), "A") << "right from the last is the first";
    player->ChangeItemToLeft();
    EXPECT_EQ(selected(), "C") << "left from the first is the last";
    player->ChangeItemToLeft();
    EXPECT_EQ(selected(), "B");
    EXPECT_TRUE(player->inventoryButtons.change);
    EXPECT_TRUE(player->inventoryButtons.hide);
    EXPECT_TRUE(player->isInventoryHaveEmptySpace());
    player->TakeItem(tool("D"));
    EXPECT_FALSE(player->isInventoryHaveEmptySpace()) << "four is full";
}

// One removal from A, B, C (indices 0, 1, 2) and the state expected after it. Both the index and
// the name are checked, since a shift in the list can leave one right and the other wrong.
struct RemovalCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    std::string name;
    int select; // index selected before the removal
    int remove; // the argument (-1: the selected one)
    std::vector<std::string> after;
    std::string selectedAfter;
    int idAfter;
    std::string afterLeft; // selected after one more change to the left
};

class InventoryRemoval : public PlayerBench, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(InventoryRemoval, KeepsTheRightItemSelected) {
    const RemovalCase& c = GetParam();
    for (const char* n : {"A", "B", "C"}) player->TakeItem(tool(n));
    player->ChooseItem(c.select);
    throwable* out = player->RemoveItemFromInventory(c.remove);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->object().activeSelf()) << "handed back active, for the caller to place";
    EXPECT_EQ(names(), c.after);
    EXPECT_EQ(selected(), c.selectedAfter);
    EXPECT_EQ(player->activeItemID, c.idAfter);
    player->ChangeItemToLeft();
    EXPECT_EQ(selected(), c.afterLeft);
}

// Removing the selected item moves the selection one to the left: index 1 becomes 0, and index 0
// wraps to the end of the shortened list, which is 1 for two items. Removing an earlier item
// shifts the rest down, so C stays selected but moves from 2 to 1. Removing a later item disturbs
// nothing before it, so A stays at 0 and the next step left wraps to B at 1.
INSTANTIATE_TEST_SUITE_P(Cases, InventoryRemoval,
                         ::testing::Values(RemovalCase{"SelectedFirstWrapsToTheLast", 0, -1, {"B", "C"}, "C", 1, "B"},
                                           RemovalCase{"AnEarlierOneKeepsTheSelection", 2, 0, {"B", "C"}, "C", 1, "B"},
                                           RemovalCase{"SelectedMiddleGoesLeft", 1, 1, {"A", "C"}, "A", 0, "C"},
                                           RemovalCase{"ALaterOneLeavesTheIndex", 0, 2, {"A", "B"}, "A", 0, "B"}),
                         [](const auto& c) { return c.param.name; });

TEST_F(Inventory, RemovingTheLastItemLeavesNothingSelected) {
    throwable& a = tool("A");
    player->TakeItem(a);
    EXPECT_EQ(player->RemoveItemFromInventory(-1), &a);
    EXPECT_FALSE(player->activeItem);
    EXPECT_FALSE(player->itemObj);
    EXPECT_FALSE(player->inventoryButtons.hide);
    // Taking an item hides the one selected before it. Were A still remembered, this take would
    // switch off an object that the inventory no longer holds.
    player->TakeItem(tool("B"));
    EXPECT_TRUE(a.object().activeSelf()) << "taking another does not hide the removed one";
}

TEST_F(Inventory, FindsTheFirstFuseByName) {
    player->TakeItem(tool("A"));
    player->TakeItem(tool("fuze(Clone)", "throwable"));
    player->TakeItem(tool("fuze(Clone)", "throwable"));
    int32_t id = -1;
    EXPECT_TRUE(player->checkItemByName("fuze(Clone)", id));
    EXPECT_EQ(id, 1);
    // A miss resets id from 1 to 0. As 0 is also a valid slot, a caller must go by the return
    // value and not by id.
    EXPECT_FALSE(player->checkItemByName("wrench", id));
    EXPECT_EQ(id, 0);
}

TEST_F(Inventory, EachToolGetsItsOwnCallbacks) {
    // The four items below are taken one after another with none removed, which fills all four
    // slots. Each take replaces the callbacks of the item before it, so the checks after a take
    // concern the newest item.
    auto& map = tool<MiniMap>("Map");
    map.mapPosDisp = &scene->create("Marker", &map.object());
    player->TakeItem(map);
    EXPECT_TRUE(player->updateItemFunc);
    EXPECT_FALSE(player->activateItemFunc);
    EXPECT_EQ(map.transform().localScale(), (Vec3{1.0f, 1.0f, -1.0f})) << "held mirrored, screen to the eye";

    auto& detector = tool<TimeWarpDegreeDetector>("Detector");
    detector.rend = detector.getComponent<MeshRenderer>();
    // The helper had filled this in. Clearing it makes the check below prove that taking the
    // detector hands it the player's generator.
    detector.mapGen = nullptr;
    player->TakeItem(detector);
    EXPECT_TRUE(detector.mat && detector.mat->isKeywordEnabled("_EMISSION")) << "initialised when taken";
    EXPECT_EQ(detector.mapGen.get(), player->mapGen.get());
    EXPECT_FALSE(player->activateItemFunc);

    auto& activator = tool<DoorActivator>("Activator");
    player->TakeItem(activator);
    EXPECT_EQ(activator.cam.get(), &player->cam->object());
    EXPECT_TRUE(player->activateItemFunc);
    EXPECT_TRUE(player->inventoryButtons.activate);
    frames(1);
    EXPECT_TRUE(player->inventoryButtons.activateRed) << "no door in the aim";

    player->TakeItem(tool("Plain"));
    EXPECT_FALSE(player->updateItemFunc);
    EXPECT_FALSE(player->activateItemFunc);
    EXPECT_FALSE(player->inventoryButtons.activate) << "a plain item has nothing to activate";
}

TEST_F(Inventory, ActivatingWithoutACallbackStoresTheItemInTheHandWhenThereIsRoom) {
    throwable& box = item("Box", Vec3{5.0f, 1.0f, 6.0f}, true);
    frames(1);
    button->actionAvailable(&box.object());
    button->PressDown();
    button->PressUp(false);
    ASSERT_EQ(button->itemInHandScr.get(), &box);
    EXPECT_TRUE(player->inventoryButtons.activate) << "the activate button offers to store it";
    EXPECT_TRUE(player->OnlyTakeToInventory);
    // The box is in the hand without an activate callback and the inventory is empty, so
    // activating moves it into slot 0 and clears the hand and the caption.
    player->ActivateItem();
    EXPECT_EQ(names(), std::vector<std::string>{"Box"});
    EXPECT_FALSE(button->itemInHandScr);
    EXPECT_EQ(button->caption, "");
}

// What the button offers for each kind of target, and what a press does.
class UseButtonTargets : public PlayerBench {};

TEST_F(UseButtonTargets, EveryCaptionAndItsAction) {
    // A loose item: "take" into the hand, glowing while aimed at.
    throwable& box = item("Box", Vec3{5.0f, 1.0f, 6.0f}, true);
    // The bench's item has no renderer, and the glow is read from a material keyword, so the box
    // gets a renderer with a material of its own.
    box.object().addComponent<MeshRenderer>().setSharedMaterial(std::make_shared<Material>("box"));
    frames(1);
    box.awake(); // take the renderer added after creation
    button->actionAvailable(&box.object());
    EXPECT_EQ(button->caption, "take");
    EXPECT_TRUE(box.objMaterial->isKeywordEnabled("_EMISSION"));

    // Straight on to a tool: the first stops glowing, the tool glows, nothing acts on the box.
    auto& meter = tool<lightingCalculator>("Meter");
    meter.disp = nullptr;
    // The target changes without passing through nullptr, so the button itself has to undo the
    // box's glow when it lights the meter.
    button->actionAvailable(&meter.object());
    EXPECT_FALSE(box.objMaterial->isKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(meter.objMaterial->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(button->caption, "take");
    button->PressDown();
    button->PressUp(false);
    EXPECT_EQ(names(), std::vector<std::string>{"Meter"}) << "a tool goes into the inventory";
    EXPECT_FALSE(meter.objMaterial->isKeywordEnabled("_EMISSION"));

    // An elevator call button: "use".
    SceneObject& call = scene->create("Call");
    call.tag = "button";
    // The type is qualified because the fixture's member named button hides it here.
    auto& callScr = call.addComponent<deeper::button>();
    frames(1);
    button->actionAvailable(&call);
    EXPECT_EQ(button->caption, "use");
    EXPECT_TRUE(button->ActivatnMethod);

    // A hinged door: "pull", and no glow.
    SceneObject& hinge = scene->create("Hinged door");
    auto& door = hinge.addComponent<StandartDoorScr>();
    // The tag sits on the panel, two levels below the object that carries the door script, so the
    // check on doorScr also shows that the script is reached from a descendant.
    door.doorTransform = &scene->create("Leaf", &hinge);
    SceneObject& panel = scene->create("Panel", &*door.doorTransform);
    panel.tag = "door";
    button->actionAvailable(&panel);
    EXPECT_EQ(button->caption, "pull");
    EXPECT_EQ(button->doorScr.get(), &door);
    EXPECT_TRUE(button->draggable);
    EXPECT_FALSE(button->emissionMethod);

    // Nothing: the button goes away.
    button->actionAvailable(nullptr);
    EXPECT_EQ(button->caption, "");
    EXPECT_FALSE(button->text->enabled());
    (void)callScr;
}

TEST_F(UseButtonTargets, AFuseBoxIsOfferedOnlyWithAFuseAndTakesItFromTheInventory) {
    SceneObject& boxObject = scene->create("Fuse box");
    boxObject.tag = "controller";
    auto& box = boxObject.addComponent<fuzeBox>();
    box.placedFuzePos = &scene->create("Slot", &boxObject).transform();
    box.gateRoom = &scene->create("Gate room").addComponent<GateRoomScr>();
    frames(1);
    button->actionAvailable(&boxObject);
    EXPECT_EQ(button->caption, "") << "no fuse anywhere: nothing to offer";
    EXPECT_EQ(button->messageText->text, "This fuse box is empty. You need a fuse.");

    button->actionAvailable(nullptr);
    throwable& fuse = tool("fuze(Clone)", "throwable");
    button->actionAvailable(&fuse.object());
    EXPECT_EQ(button->messageText->text, "A fuse. Somewhere a fuse box is waiting for it.");
    player->TakeItem(fuse); // as the hide button's store would
    button->actionAvailable(&boxObject);
    EXPECT_EQ(button->caption, "put fuse");
    button->PressDown();
    button->PressUp(false);
    EXPECT_TRUE(box.activated);
    EXPECT_TRUE(player->inventory.empty());
    // The parent is the box object itself, not its child named Slot.
    EXPECT_EQ(fuse.transform().parent(), &boxObject.transform()) << "the fuse sits in the box";
    EXPECT_EQ(button->caption, "");
}

TEST_F(UseButtonTargets, WithAnItemInTheHandOnlyDocumentsCanBeTargeted) {
    throwable& box = item("Box", Vec3{5.0f, 1.0f, 6.0f}, true);
    throwable& other = item("Other", Vec3{5.0f, 1.0f, 7.0f}, true);
    SceneObject& memoObject = scene->create("Memo", &room(0, 0));
    memoObject.setActive(false);
    memoObject.tag = "throwable";
    auto& memo = memoObject.addComponent<throwable>();
    memo.document = true;
    memo.score = 30;
    memoObject.setActive(true);
    frames(1);
    button->actionAvailable(&box.object());
    button->PressDown();
    button->PressUp(false);
    ASSERT_EQ(button->itemInHandScr.get(), &box);
    EXPECT_EQ(button->caption, "throw");
    // A refused target leaves the held item's own offer in place.
    button->actionAvailable(&other.object());
    EXPECT_FALSE(button->AwailableItem) << "no second loose item while one is held";
    EXPECT_EQ(button->caption, "throw");
    // The score is static and outlives the scene, so the test compares against the value it found
    // and puts that value back at the end, keeping other tests unaffected.
    const int32_t before = testPlayer::scoreAdd;
    button->actionAvailable(&memoObject);
    EXPECT_EQ(button->caption, "take");
    button->PressDown();
    button->PressUp(false);
    EXPECT_EQ(testPlayer::scoreAdd, before + 30) << "collected with the box still in the hand";
    // Destruction is deferred: the object is only marked at this point, so reading it is still
    // valid.
    EXPECT_TRUE(memoObject.destroyPending());
    EXPECT_EQ(button->itemInHandScr.get(), &box);
    EXPECT_EQ(button->caption, "throw");
    testPlayer::scoreAdd = before;
}

using HeldItem = PlayerBench;

TEST_F(HeldItem, WallsHideItUntilTheLastHasLeftUnlessThePlayerPutItAway) {
    SceneObject& hiderObject = scene->create("ItemHider", &player->object());
    auto& hider = hiderObject.addComponent<itemInHandHider>();
    hider.playerScr = player;
    player->itemHiderScr = &hider;
    player->TakeItem(tool("A"));
    Collider& wall = *block("Wall", Vec3{0.0f}, Vec3{1.0f}).getComponent<BoxCollider>();
    Collider& shelf = *block("Shelf", Vec3{0.0f}, Vec3{1.0f}).getComponent<BoxCollider>();
    Collider& loose = *tool("Mug", "throwable").col;

    hider.onTriggerEnter(loose);
    EXPECT_FALSE(player->itemHide) << "pick-up items never hide the held item";
    // Counted as contacts, the wall makes one and the shelf two. The wall's exit leaves one, so
    // the item stays hidden, and the shelf's exit leaves none, so it returns. A plain flag cleared
    // on the first exit would show the item inside the shelf.
    hider.onTriggerEnter(wall);
    hider.onTriggerEnter(shelf);
    EXPECT_TRUE(player->itemHide);
    // Twenty frames of 0.02 s give the animation 0.4 s. The itemHide flag flips at once, but the
    // object is expected to be inactive only after the animation has run.
    frames(20);
    EXPECT_FALSE(player->itemInHand->activeSelf()) << "put away after the animation";
    player->hideItemInHand(false);
    EXPECT_TRUE(player->itemHide) << "asking to show it inside a wall does nothing";
    hider.onTriggerExit(wall);
    EXPECT_TRUE(player->itemHide) << "one wall is still there";
    hider.onTriggerExit(shelf);
    EXPECT_FALSE(player->itemHide) << "back by itself when the last wall has left";
    frames(20);
    EXPECT_TRUE(player->itemInHand->activeSelf());
    EXPECT_FLOAT_EQ(player->mapHideTimer, player->mapHideAnimSpeed) << "shown whole";

    // This call toggles: here it puts the item away, and the same call at the end brings it back.
    // The wall's visit in between must leave the player's own choice standing.
    player->hideItem(); // the player puts it away
    hider.onTriggerEnter(wall);
    hider.onTriggerExit(wall);
    EXPECT_TRUE(player->itemHide) << "leaving the wall does not bring back what the player put away";
    player->hideItem();
    EXPECT_FALSE(player->itemHide);
}

TEST_F(HeldItem, RisesOnlyWhenLookingDownPastThirtyFiveDegrees) {
    player->TakeItem(tool("A"));
    const Vec3 rest = player->itemInHand->transform().localPosition();
    player->Yrot = 35.0f;
    frames(10);
    EXPECT_EQ(player->itemInHand->transform().localPosition(), rest) << "35 degrees is not enough";
    player->Yrot = 87.0f; // the pitch limit
    frames(60);
    const Vec3 raised = player->itemInHand->transform().localPosition();
    const Vec3 eyeRest = player->cam->transform().localPosition();
    EXPECT_LT(raised.y, rest.y);
    // The share of the way covered is (87 - 35) / (90 - 35) = 52/55, so 3/55 of the sideways
    // offset remains: -0.25 * 3/55 is about -0.014 from the eye's x of 0.
    EXPECT_NEAR(raised.x, eyeRest.x + rest.x * (3.0f / 55.0f), 0.01f) << "nearly straight under the eye";
    // The same share drives the tilt between 45 and 90 degrees: 45 + 45 * 52/55 is about 87.5.
    // Rotated forward vectors are compared instead of quaternions, because q and -q stand for the
    // same rotation.
    const Quat expected = eulerDegrees(Vec3{-(45.0f + 45.0f * 52.0f / 55.0f), 180.0f, 0.0f});
    const Vec3 face = player->itemObj->transform().localRotation() * kForward;
    EXPECT_NEAR(glm::distance(face, expected * kForward), 0.0f, 1e-4f) << "tilted to the view";
}

} // namespace
} // namespace deeper::objecttest
