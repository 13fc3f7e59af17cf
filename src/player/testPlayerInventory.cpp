// The player's inventory: four ordered slots, one selected item active in the
// left-hand holder, and the callbacks through which the tools act.
#include "controls/canvasMobileController.h"
#include "level/mapGenerator.h"
#include "objects/DoorActivator.h"
#include "objects/MiniMap.h"
#include "objects/TimeWarpDegreeDetector.h"
#include "objects/lightingCalculator.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "player/itemInHandHider.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

#include <iterator>

namespace deeper {

namespace {
constexpr int32_t kLevelText = 24;
} // namespace

// The use button and the hider are wired before the start items are taken, because TakeItem ends
// in buttonsAnalises, which reads useBut. Each start item is a copy, so the objects listed in
// itemsAtTheStart stay out of the inventory.
void testPlayer::setUpItems() {
    if (SceneObject* button = scene().find("use butt")) useBut = button->getComponent<useButton>();
    if (useButton* b = useBut.get()) b->player = this;
    if (itemInHandHider* hider = itemHiderScr.get()) hider->playerScr = this;
    if (useButton* b = useBut.get()) {
        std::string prefix = "Level ";
        try {
            prefix = LanguageData::GetTranslationById(kLevelText, 0);
        } catch (const std::exception&) {
            // a scene without texts says it in English
        }
        b->msg(prefix + std::to_string(mapGenerator::difficulty));
    }
    // Needed here too: with no start items nothing else in this method would bring the buttons in
    // line with the empty inventory.
    buttonsAnalises();
    for (const Ref<SceneObject>& original : itemsAtTheStart) {
        if (!original) continue;
        SceneObject& copy = Instantiate(*original, scene());
        throwable* item = copy.getComponent<throwable>();
        if (!item) continue;
        // Set before TakeItem, which already activates the item and runs the set-up of its kind.
        item->mapGen = mapGen;
        TakeItem(*item);
    }
}

// The callback's answer is inverted: false turns activateRed on. An item without an update
// callback returns early and leaves the flag as it was.
void testPlayer::itemCallback() {
    if (!updateItemFunc) return;
    inventoryButtons.activateRed = !updateItemFunc();
    if (canvasMobileController* canvas = mobileController.get())
        canvas->activateButColorControl(inventoryButtons.activateRed);
}

// Appends the item, parents it to the holder and selects it. itemInHand must exist. The slot limit
// is not checked here; ActivateItem asks isInventoryHaveEmptySpace before it calls.
void testPlayer::TakeItem(throwable& item) {
    if (Collider* c = item.col.get()) c->setEnabled(false);
    item.object().setActive(false);
    item.transform().setParent(&itemInHand->transform(), false);
    // The local pose is reset after the parent is set, so the item sits exactly at the holder's
    // origin, unrotated, wherever it was picked up.
    item.transform().setLocalPosition(Vec3{0.0f});
    item.transform().setLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    Item record(item);
    // Each kind gets exactly its row; a plain item has no callbacks.
    if (auto* activator = dynamic_cast<DoorActivator*>(&item)) {
        // The callbacks capture a Ref instead of the raw pointer and test it on each call, so an
        // item that has gone answers false.
        Ref<DoorActivator> d = activator;
        record.updateItemFunc = [d] { return d ? d->updtFunc() : false; };
        record.activateItemFunc = [d] {
            if (d) d->CloseDoor();
        };
        activator->cam = cam ? &cam->object() : nullptr;
    } else if (auto* map = dynamic_cast<MiniMap*>(&item)) {
        Ref<MiniMap> m = map;
        record.updateItemFunc = [m] { return m ? m->updtFunc() : false; };
        // Comes after the rotation reset above, which would otherwise undo an orientation set
        // here.
        map->setDefaultLocalOrientation();
    } else if (auto* detector = dynamic_cast<TimeWarpDegreeDetector*>(&item)) {
        Ref<TimeWarpDegreeDetector> d = detector;
        record.updateItemFunc = [d] { return d ? d->updtFunc() : false; };
        detector->Init();
        detector->mapGen = mapGen;
    } else if (auto* meter = dynamic_cast<lightingCalculator*>(&item)) {
        Ref<lightingCalculator> l = meter;
        record.updateItemFunc = [l] { return l ? l->updtFunc() : false; };
    }
    inventory.push_back(std::move(record));
    // The new record is the last one, so with two items already stored it gets index 2 and becomes
    // the selected item at once.
    ChooseItem(static_cast<int32_t>(inventory.size()) - 1);
    buttonsAnalises();
}

// Switches the old item off and the new one on, and copies the record's callbacks into the player,
// so they do not depend on where the record lies in the vector. itemID must be a valid index,
// since at() throws otherwise, and the record's item must still exist.
void testPlayer::ChooseItem(int32_t itemID) {
    if (throwable* current = activeItem.get()) current->object().setActive(false);
    const Item& r = inventory.at(static_cast<size_t>(itemID));
    activeItem = r.throwableScr;
    activeItem->object().setActive(true);
    itemObj = &activeItem->object();
    activeItemID = itemID;
    updateItemFunc = r.updateItemFunc;
    activateItemFunc = r.activateItemFunc;
    deactivateItemFunc = r.deactivateItemFunc;
    buttonsAnalises();
}

// Wraps at the start: with three items, index 0 gives -1, which becomes 2. The inventory must not
// be empty.
void testPlayer::ChangeItemToLeft() {
    int32_t i = activeItemID - 1;
    if (i < 0) i = static_cast<int32_t>(inventory.size()) - 1;
    ChooseItem(i);
}

void testPlayer::ChangeItemToRight() {
    int32_t i = activeItemID + 1;
    if (i >= static_cast<int32_t>(inventory.size())) i = 0;
    ChooseItem(i);
}

// The selected item's own action goes first. Without one, the same button stores the item held in
// the hand, provided there is room; buttonsAnalises shows the button by the same two cases.
void testPlayer::ActivateItem() {
    if (activateItemFunc) {
        activateItemFunc();
        return;
    }
    useButton* b = useBut.get();
    throwable* held = b ? b->itemInHandScr.get() : nullptr;
    if (!held || !isInventoryHaveEmptySpace()) return;
    TakeItem(*held);
    b->thhrowableRig = nullptr;
    b->itemInHandScr = nullptr;
    b->switchButOff();
    // Repeated because the calls inside TakeItem ran while itemInHandScr still named the stored
    // item, so they counted the hand as full.
    buttonsAnalises();
}

// hideItem is a toggle, so the result tells the new state: true when the item has just been put
// away, false when it is coming back.
bool testPlayer::DeactivateItem() {
    if (deactivateItemFunc) deactivateItemFunc();
    hideItem();
    return leftHandItemOff;
}

// A negative itemNum means the selected item. The result is null when the inventory is empty. The
// neighbour is selected before the erase, and activeItemID is then corrected for the records that
// move down.
throwable* testPlayer::RemoveItemFromInventory(int32_t itemNum) {
    if (inventory.empty()) return nullptr;
    itemObj = nullptr;
    int32_t j = activeItemID;
    if (inventory.size() < 2) {
        updateItemFunc = nullptr;
        activateItemFunc = nullptr;
        deactivateItemFunc = nullptr;
        activeItem = nullptr;
    } else if (itemNum < 0 || itemNum == activeItemID) {
        ChangeItemToLeft();
        // Wrapped round past the removed item: the index moves down with it.
        if (activeItemID > j) --activeItemID;
    } else {
        // Removing 0 while 2 is selected leaves the same item selected at index 1.
        if (activeItemID > itemNum) --activeItemID;
        j = itemNum;
    }
    throwable* item = inventory.at(static_cast<size_t>(j)).throwableScr.get();
    inventory.erase(inventory.begin() + j);
    buttonsAnalises();
    // Unselected items are inactive, and ChooseItem has just switched off a removed selected one,
    // so the item must be made active again to be seen outside the inventory.
    if (item) item->object().setActive(true);
    return item;
}

// Moves the selected item to the use button by playing a press on it. Returns false, with the
// inventory untouched, when the hand is already full or there is nothing to take.
bool testPlayer::takeSelectedItemIntoHand() {
    useButton* b = useBut.get();
    if (!b || b->itemInHandScr || inventory.empty()) return false;
    throwable* item = RemoveItemFromInventory(-1);
    if (!item) return false;
    // Undoes the switching off in TakeItem.
    if (Collider* collider = item->getComponent<Collider>()) collider->setEnabled(true);
    b->AwailableItem = item;
    b->draggable = false;
    b->PressDown();
    b->PressUp(true);
    b->switchButOn("throw");
    return true;
}

void testPlayer::desktopItemKeys() {
    // Away from the player is the previous item, as a list scrolls.
    const float wheel = Input::mouseScrollDelta();
    if (inventory.size() >= 2 && wheel > 0.0f) ChangeItemToLeft();
    if (inventory.size() >= 2 && wheel < 0.0f) ChangeItemToRight();
    constexpr KeyCode slots[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
    for (size_t i = 0; i < std::size(slots); ++i) {
        // Keys for empty slots do nothing, and the selected slot is skipped because ChooseItem
        // would switch its item off and on again.
        if (Input::GetKeyDown(slots[i]) && i < inventory.size() && static_cast<int32_t>(i) != activeItemID)
            ChooseItem(static_cast<int32_t>(i));
    }
    if (Input::GetKeyDown(KeyCode::Q)) ActivateItem();
    if (!Input::GetKeyDown(KeyCode::G)) return;
    // With an item already in the hand, G throws it as a short use press does.
    useButton* b = useBut.get();
    if (b && b->itemInHandScr) {
        b->PressDown();
        b->PressUp(false);
    } else {
        takeSelectedItemIntoHand();
    }
}

// The first match wins when names repeat. On failure id is 0, which is also a valid slot, so
// callers must go by the return value.
bool testPlayer::checkItemByName(const std::string& name, int32_t& id) const {
    for (size_t i = 0; i < inventory.size(); ++i) {
        const throwable* item = inventory[i].throwableScr.get();
        if (item && item->object().name == name) {
            id = static_cast<int32_t>(i);
            return true;
        }
    }
    id = 0;
    return false;
}

bool testPlayer::isInventoryHaveEmptySpace() const { return static_cast<int32_t>(inventory.size()) < maxItemsCount; }

void testPlayer::showCanvasButton(const Ref<SceneObject>& button, bool shown) {
    if (SceneObject* o = button.get()) o->setActive(shown);
}

// Derives the button flags from the inventory, the selected callbacks and the hand, so it must run
// after a change to any of them. The flags are set even without a canvas. OnlyTakeToInventory
// tells which meaning the activate button has, and keeps its last value while the button is off.
void testPlayer::buttonsAnalises() {
    InventoryButtons& b = inventoryButtons;
    b.change = inventory.size() >= 2;
    b.hide = !inventory.empty();
    const useButton* use = useBut.get();
    const bool handHolds = use && use->itemInHandScr;
    if (!inventory.empty() && activateItemFunc) {
        b.activate = true;
        OnlyTakeToInventory = false;
    } else {
        // With nothing to activate the button stores the item in the hand, if it fits.
        b.activate = handHolds && isInventoryHaveEmptySpace();
        if (b.activate) OnlyTakeToInventory = true;
    }
    canvasMobileController* canvas = mobileController.get();
    if (!canvas) return;
    showCanvasButton(canvas->ChangeItemLeft, b.change);
    showCanvasButton(canvas->ChangeItemRight, b.change);
    showCanvasButton(canvas->hideItemBut, b.hide);
    showCanvasButton(canvas->ActivateItemBut, b.activate);
    canvas->activateItemSpriteControl();
    canvas->showSelectedItem();
}

} // namespace deeper
