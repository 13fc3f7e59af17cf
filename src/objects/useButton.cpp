/*
 * Runs the on-screen use button: what it offers, what the E key does, and the messages and opening
 * fade around it. actionAvailable receives the object looked at, stores it as the current target,
 * makes it glow and sets the caption. PressDown only notes the time; PressUp carries out the
 * action, chosen from draggable, the stored target and how long the key was held. update reads the
 * key and, while it is held, pulls a door or aims the item in the hand. An item in the hand
 * changes the idle state: the button then offers a throw instead of hiding.
 */
#include "objects/useButton.h"

#include "level/button.h"
#include "level/fuzeBox.h"
#include "objects/StandartDoorScr.h"
#include "objects/throwable.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/standartMethods.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

#include <cmath>
#include <utility>

namespace deeper {

namespace {

constexpr int32_t kNeedFuseText = 5;
constexpr int32_t kFuseText = 6;
constexpr int32_t kInventoryFullText = 49;

// The general text of the current language; a scene without texts (a test
// bench) shows the English one the code names it by.
std::string translated(int32_t id, const std::string& english) {
    try {
        return LanguageData::GetTranslationById(id, 0);
    } catch (const std::exception&) {
        return english;
    }
}

// The captions by the names the code gives them, with their text ids.
int32_t captionTextId(const std::string& caption) {
    static const std::pair<const char*, int32_t> kCaptions[] = {{"take", 43}, {"use", 44},   {"put fuse", 45},
                                                                {"pull", 46}, {"throw", 47}, {"put", 48}};
    for (const auto& [name, id] : kCaptions) {
        if (caption == name) return id;
    }
    // -1 marks a caption without a text id, which switchButOn shows untranslated.
    return -1;
}

bool isFuse(const SceneObject& o) { return o.name == useButton::kFuseName; }

} // namespace

void useButton::visitFields(FieldVisitor& v) {
    field(v, "messageText", messageText);
    field(v, "fader", fader);
    field(v, "text", text);
}

void useButton::awake() {
    // These two texts are looked up once here, while the inventory text is looked up at each use.
    youNeedFuzeMsg = translated(kNeedFuseText, "This fuse box is empty. You need a fuse.");
    fuzeMsg = translated(kFuseText, "A fuse. Somewhere a fuse box is waiting for it.");
    // Keeps the label's own colour, because applyMessageAlpha writes this copy back with nothing
    // but the alpha changed.
    if (ui::Label* line = messageText.get()) messageTextColor = line->color;
    startSequence("startFade", startFade());
    img = getComponent<ui::Image>();
    actionAvailable(nullptr);
    // The static message() reaches whichever button woke last through this reference.
    butScr = this;
}

void useButton::onEnable() {
    messageVis = 0.0f;
    applyMessageAlpha();
}

void useButton::onDisable() {
    if (ui::Image* cover = fader.get()) cover->color = Colors::clear;
}

// One message runs at a time: a new one stops the old. messageVis is left as it is, so the new
// text starts from the current opacity.
void useButton::msg(const std::string& messg) {
    if (messageRoutine.id != 0) stopSequence(messageRoutine);
    messageRoutine = {};
    if (!object().activeInHierarchy() || !enabled()) return; // lost while the button is away
    messageRoutine = startSequence("showMessage", showMessage(messg));
}

void useButton::message(const std::string& messg) {
    if (useButton* b = butScr.get()) b->msg(messg);
}

void useButton::applyMessageAlpha() {
    messageTextColor.a = messageVis;
    if (ui::Label* line = messageText.get()) line->color = messageTextColor;
}

// The text is taken by value because the sequence lives on after the caller's string may be gone.
// From zero opacity it fades in over about one second, holds for half a second and fades out over
// another.
Sequence useButton::showMessage(std::string messg) {
    if (ui::Label* line = messageText.get()) line->text = messg;
    // An interrupted message fades on from the opacity it had reached.
    do {
        messageVis += Time::deltaTime();
        applyMessageAlpha();
        co_await wait::endOfFrame();
    } while (messageVis < 1.0f);
    co_await wait::seconds(0.5f);
    do {
        messageVis -= Time::deltaTime();
        applyMessageAlpha();
        co_await wait::endOfFrame();
    } while (messageVis > 0.0f);
}

Sequence useButton::startFade() {
    Color cover{0.0f, 0.0f, 0.0f, 1.0f};
    if (ui::Image* image = fader.get()) image->color = cover;
    while (cover.a > 0.0f) {
        // Half the opacity per second clears a full cover in about two seconds. The last step can
        // go below zero, so the exact clear colour is set after the loop.
        cover.a -= Time::deltaTime() * 0.5f;
        if (ui::Image* image = fader.get()) image->color = cover;
        co_await wait::endOfFrame();
    }
    if (ui::Image* image = fader.get()) image->color = Colors::clear;
}

void useButton::setButtonShown(bool shown) {
    if (ui::Image* image = img.get()) image->setEnabled(shown);
    if (ui::Label* label = text.get()) label->setEnabled(shown);
    // Whatever else the button shows (the key it answers to) goes with it.
    for (ui::Graphic* part : object().getComponentsInChildren<ui::Graphic>(true)) part->setEnabled(shown);
}

void useButton::switchButOn(const std::string& butText) {
    // Stores the untranslated name, so that aimHeldItem can compare it with "put" and "throw" in
    // any language.
    caption = butText;
    const int32_t id = captionTextId(butText);
    if (ui::Label* label = text.get()) label->text = id >= 0 ? translated(id, butText) : butText;
    setButtonShown(true);
}

// With an item in the hand this does not hide anything: it restores the throw offer and sets
// draggable, so that PressUp treats the next release as a throw or a put.
void useButton::switchButOff() {
    if (itemInHandScr) {
        draggable = true;
        switchButOn("throw");
        return;
    }
    caption.clear();
    setButtonShown(false);
}

// Forgets the glow callback without calling it, so a glow that must go out has to be switched off
// first, as actionAvailable does.
void useButton::dropTargets() {
    doorScr = nullptr;
    AwailableItem = nullptr;
    but = nullptr;
    fuzBox = nullptr;
    ActivatnMethod = nullptr;
    emissionMethod = nullptr;
}

void useButton::clear() {
    // Must come before switchButOff, which sets draggable again when an item is in the hand.
    draggable = false;
    dropTargets();
    switchButOff();
}

void useButton::actionAvailable(SceneObject* obj) {
    // The same target as last frame, or still nothing. The first call, at
    // creation, leaves the caption and image as the scene shows them.
    if (obj == loockingAt.get()) return;
    // The old target's glow goes out before dropTargets loses the callback.
    if (emissionMethod) emissionMethod(false);
    loockingAt = obj;
    dropTargets();
    if (!obj) {
        clear();
        return;
    }
    std::string offer;
    if (obj->compareTag("door")) {
        draggable = true;
        doorScr = obj->getComponentInParent<StandartDoorScr>();
        offer = "pull";
    } else if (obj->compareTag("throwable")) {
        throwable* item = obj->getComponent<throwable>();
        AwailableItem = item;
        if (isFuse(*obj)) msg(fuzeMsg);
        // A full hand cannot take another loose item, so the button falls back to the throw offer.
        // A document is let through, since collecting it does not need the hand.
        if (itemInHandScr && !(item && item->document)) {
            AwailableItem = nullptr;
            clear();
            return;
        }
        // Cleared even with an item in the hand, so that a release collects the document instead
        // of throwing what is held.
        draggable = false;
        if (!item) {
            clear();
            return;
        }
        // The callback outlives this call, so it holds a Ref and tests it at each use rather than
        // keeping the raw pointer.
        Ref<throwable> glowing = item;
        emissionMethod = [glowing](bool on) {
            if (throwable* t = glowing.get()) t->emission(on);
        };
        offer = "take";
    } else if (obj->compareTag("button")) {
        draggable = false;
        button* call = obj->getComponentInParent<button>();
        if (!call) {
            clear();
            return;
        }
        but = call;
        Ref<button> target = call;
        ActivatnMethod = [target] {
            if (button* b = target.get()) b->Click();
        };
        emissionMethod = [target](bool on) {
            if (button* b = target.get()) b->emission(on);
        };
        offer = "use";
    } else if (obj->compareTag("controller")) {
        draggable = false;
        fuzeBox* box = obj->getComponentInParent<fuzeBox>();
        if (!box || box->activated) {
            clear();
            return;
        }
        int32_t id = 0;
        // A fuse counts whether it is in the hand or in the inventory; with neither, the player
        // gets a message and no offer.
        const bool fuseInHand = itemInHandScr && isFuse(itemInHandScr->object());
        if (!player->checkItemByName(kFuseName, id) && !fuseInHand) {
            msg(youNeedFuzeMsg);
            clear();
            return;
        }
        fuzBox = box;
        Ref<fuzeBox> target = box;
        emissionMethod = [target](bool on) {
            if (fuzeBox* b = target.get()) b->emission(on);
        };
        offer = "put fuse";
    } else if (obj->compareTag("activeItem")) {
        // Only a notice: the item is still offered, because PressUp can put it in the hand
        // instead.
        if (!player->isInventoryHaveEmptySpace()) msg(translated(kInventoryFullText, "your inventory is full"));
        draggable = false;
        throwable* item = obj->getComponent<throwable>();
        if (!item) {
            clear();
            return;
        }
        AwailableItem = item;
        Ref<throwable> glowing = item;
        emissionMethod = [glowing](bool on) {
            if (throwable* t = glowing.get()) t->emission(on);
        };
        offer = "take";
    } else {
        clear();
        return;
    }
    if (emissionMethod) emissionMethod(true);
    switchButOn(offer);
}

void useButton::PressDown() {
    down = true;
    dragging = true;
    dragTime = Time::time();
}

// Gives the held item back to the physics engine, either thrown along the view or set down where
// it is. Does nothing with an empty hand.
void useButton::releaseHeld(bool thrown) {
    throwable* item = itemInHandScr.get();
    if (!item) return;
    item->transform().setParent(nullptr);
    if (Collider* c = throwableCol.get()) c->setEnabled(true);
    // Makes the body dynamic, which must happen before the force is added, as a kinematic body
    // does not react to forces.
    item->startTimer();
    if (thrown) {
        if (PhysicsBody* body = thhrowableRig.get()) {
            const Vec3 view = standartMethods::rotVector(player->cam->transform().rotation(), kForward);
            body->addForce(view * kThrowForce);
        }
        thhrowableRig = nullptr;
    }
    // Emptied before switchButOff, which would otherwise offer the throw again.
    itemInHandScr = nullptr;
    switchButOff();
    player->buttonsAnalises();
}

void useButton::takeIntoHand(throwable& item) {
    itemInHandScr = item;
    player->buttonsAnalises();
    // Wakes the items that touched this one, while the lifted item itself stays frozen.
    item.affect(true);
    // Stops the item's settle watch, which could otherwise file it under a room and take it off
    // the player.
    item.timerSwitch = false;
    item.emission(false);
    throwableCol = item.col;
    if (Collider* c = item.col.get()) c->setEnabled(false);
    thhrowableRig = item.rig;
    if (PhysicsBody* body = item.rig.get()) body->setKinematic(true);
    item.transform().setParent(&player->transform());
    item.transform().setPosition(player->hand->transform().position());
    putMode = false;
    draggable = true;
    // The press that took the item left dragging set. Without this reset, update would start
    // aiming once the long-press time had passed, with the key already up.
    dragging = false;
    switchButOff(); // offers the throw at once, not from the next change of target
}

void useButton::fitFuse() {
    fuzeBox* box = fuzBox.get();
    // The fuse in the hand goes first. Otherwise one is taken from the inventory by the id that
    // checkItemByName fills in, and if that fails the box stays the target.
    if (itemInHandScr && isFuse(itemInHandScr->object())) {
        box->PlaceFuze(itemInHandScr->object());
        itemInHandScr = nullptr;
        thhrowableRig = nullptr;
    } else {
        int32_t id = 0;
        if (!player->checkItemByName(kFuseName, id)) return;
        throwable* fuse = player->RemoveItemFromInventory(id);
        if (!fuse) return;
        box->PlaceFuze(fuse->object());
    }
    fuzBox = nullptr; // the filled box is not offered again while it stays the target
    switchButOff();
    player->buttonsAnalises();
}

// Acts on the release of a noted press; a release without one is ignored. The draggable case comes
// first, so a held item or a door wins over the other targets. With takeInHand, an activeItem goes
// to the hand even when the inventory has room.
void useButton::PressUp(bool takeInHand) {
    if (!down) return;
    down = false;
    if (draggable) {
        dragging = false;
        if (!itemInHandScr) return; // a door pull simply ends
        // A short press throws. A long one sets the item down, provided the last aimHeldItem found
        // a surface.
        if (Time::time() - dragTime >= kLongPress) {
            if (!putMode) return; // no surface in sight: the item stays in the hand
            releaseHeld(false);
        } else {
            releaseHeld(true);
        }
        return;
    }
    if (throwable* item = AwailableItem.get()) {
        if (item->document) {
            // The score is read before the item is destroyed, and the references to it are dropped
            // afterwards.
            player->IncreaseScore(item->score, true);
            scene().destroy(item->object());
            AwailableItem = nullptr;
            emissionMethod = nullptr;
            dragging = false;
            switchButOff();
            return;
        }
        if (item->object().compareTag("activeItem") && !takeInHand) {
            if (player->isInventoryHaveEmptySpace()) {
                // Ends the settle watch and freezes the body before the inventory takes over, so
                // the item does not go on falling or refiling itself.
                item->timerSwitch = false;
                if (PhysicsBody* body = item->rig.get()) body->setKinematic(true);
                item->emission(false);
                player->TakeItem(*item);
                AwailableItem = nullptr;
                emissionMethod = nullptr;
                switchButOff();
                return;
            }
            // No return here: with a full inventory the item goes on to the hand.
            msg(translated(kInventoryFullText, "your inventory is full"));
        }
        emissionMethod = nullptr;
        takeIntoHand(*item);
        return;
    }
    if (button* call = but.get()) {
        call->Click();
        return;
    }
    if (fuzBox) fitFuse();
}

void useButton::pullDoor() {
    StandartDoorScr* door = doorScr.get();
    // With power 1 the result is the negated side measure, between -1 and 1. A player on the side
    // the face looks to, with a measure of 0.3, gives a = -0.3.
    const float a = door->addImpuls(player->object(), 1.0f);
    const Vec3 n = door->getResistVect();
    CharacterBody* body = player->chrContr.get();
    // Without a character body the door still swings; only the push on the player is left out.
    if (!body) return;
    // The opening leaf pushes the player back out of its way.
    if (std::abs(a) < body->radius() + body->skinWidth() + 0.1f) body->move(n * (-a) * Time::deltaTime());
}

void useButton::aimHeldItem() {
    throwable* item = itemInHandScr.get();
    const RaycastHit& hit = player->useRayHit;
    const Vec3 nrm = hit.normal;
    // A level enough surface: a flat floor divides by zero and passes.
    const bool level = nrm.y / (std::abs(nrm.x) + std::abs(nrm.z)) > 0.5f;
    // A hit point of exactly zero counts as no hit. A wall gives 0 / 1 = 0 and fails, a ceiling
    // gives minus infinity and fails, and a 45 degree slope tilted along one axis gives 1 and
    // passes.
    if (hit.point != Vec3{0.0f} && level) {
        // The item's height lifts its origin so that its base ends 0.03 above the surface.
        item->transform().setPosition(hit.point + Vec3{0.0f, item->height + 0.03f, 0.0f});
        // Comparing first avoids setting and translating the same caption again in every frame of
        // the aim.
        if (caption != "put") switchButOn("put");
        putMode = true;
    } else {
        item->transform().setPosition(player->hand->transform().position());
        if (caption != "throw") switchButOn("throw");
        putMode = false;
    }
}

void useButton::update() {
    // A tap within one frame is a press and its release, in that order.
    const bool pressed = Input::GetKeyDown(KeyCode::E);
    const bool released = Input::GetKeyUp(KeyCode::E);
    if (pressed && released && !down) {
        PressDown();
        PressUp(false);
    } else {
        // The release is handled first: if a press is already running and both events arrive in
        // one frame, the old press ends before the new one begins.
        if (released) PressUp(false);
        if (pressed) PressDown();
    }
    if (!draggable || !dragging) return;
    // A door takes precedence, so with an item in the hand a held key pulls the door and does not
    // aim the item.
    if (doorScr) {
        pullDoor();
        return;
    }
    if (Time::time() - dragTime >= kLongPress && itemInHandScr) aimHeldItem();
}

} // namespace deeper
