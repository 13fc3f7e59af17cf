/*
 * Turns pointer events on one panel into actions of the player, the use button and the lighter. A
 * press claims the free controls under the finger by storing its pointer id, and lifting the
 * finger or leaving the panel releases them; the lighter and the inventory buttons act only at
 * that release. update() runs the tap and hold timers and tints the ring, while two sequences
 * share JFadeTimer to fade the joystick in and out. The player is reached through the use button,
 * so without that button most actions do nothing.
 */
#include "controls/canvasMobileController.h"

#include "objects/DoorActivator.h"
#include "objects/MiniMap.h"
#include "objects/TimeWarpDegreeDetector.h"
#include "objects/lightingCalculator.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "player/testPlayer.h"

#include <algorithm>

namespace deeper {

namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

ui::Image* imageOf(const Ref<SceneObject>& object) { return object ? object->getComponent<ui::Image>() : nullptr; }

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

} // namespace

void canvasMobileController::visitFields(FieldVisitor& v) {
    field(v, "storyNotesOpenBut", storyNotesOpenBut);
    field(v, "interfaceSprites", interfaceSprites);
    field(v, "hideItemBut", hideItemBut);
    field(v, "timeToThrowItem", timeToThrowItem);
    field(v, "ChangeItemLeft", ChangeItemLeft);
    field(v, "ChangeItemRight", ChangeItemRight);
    field(v, "ActivateItemBut", ActivateItemBut);
    field(v, "lighterSounds", lighterSounds);
    field(v, "lighterSwitch", lighterSwitch);
    field(v, "useBut", useBut);
    field(v, "joystick", joystick);
    field(v, "joystickBackGround", joystickBackGround);
    field(v, "joystickStick", joystickStick);
    field(v, "joystickFadeTime", joystickFadeTime);
    field(v, "maxJoystickVisibility", maxJoystickVisibility);
    field(v, "maxJoystickBackVisibility", maxJoystickBackVisibility);
    field(v, "TimeToRun", TimeToRun);
    field(v, "selectedItemImg", selectedItemImg);
    field(v, "itemIcons", itemIcons);
    field(v, "useButtonPlace", useButtonPlace);
    field(v, "useButtonPicture", useButtonPicture);
}

void canvasMobileController::awake() {
    if (!touchControls) {
        // A desktop: the whole touch canvas goes, and the player keeps the keyboard.
        ui::Canvas* canvas = getComponentInParent<ui::Canvas>();
        (canvas ? canvas->object() : object()).setActive(false);
        return;
    }
    // The player asks for the images' state while it is created, before the first frame.
    takeImages();
    fitUseButton();
}

void canvasMobileController::start() { takeImages(); }

// Called from both awake() and start(), but it must run only once: the joystick's own colours are
// read first and then overwritten with faded ones. A second pass would take the faded black ring
// for the default colour.
void canvasMobileController::takeImages() {
    if (imagesTaken_) return;
    imagesTaken_ = true;
    hideItemImg = imageOf(hideItemBut);
    ChangeItemLeftImg = imageOf(ChangeItemLeft);
    ChangeItemRightImg = imageOf(ChangeItemRight);
    ActivateItemImg = imageOf(ActivateItemBut);
    lighterSwitchImg = imageOf(lighterSwitch);
    if (ui::Image* back = joystickBackGround.get()) defaultJBackColor = back->color;
    if (ui::Image* stick = joystickStick.get()) defaultStickColor = stick->color;
    // The joystick starts faded out.
    applyBackAlpha(0.0f);
    applyStickAlpha(0.0f);
}

void canvasMobileController::fitUseButton() {
    useButton* use = useBut.get();
    ui::RectTransform* place = useButtonPlace.get();
    if (!use || !place) return;
    // Under the panel, so that its presses reach the panel with the rest.
    Transform& t = use->transform();
    t.setParent(&place->transform(), false);
    if (ui::RectTransform* rect = use->getComponent<ui::RectTransform>()) {
        // Anchors at 0 and 1 with zero offsets stretch the button over the whole of its place,
        // whatever size that is.
        rect->setAnchors(Vec2(0.0f), Vec2(1.0f));
        rect->setOffsets(Vec2(0.0f), Vec2(0.0f));
    }
    for (Transform* child : t.children()) {
        if (child->object().name == "Key") child->object().setActive(false);
    }
    if (ui::Image* image = use->getComponent<ui::Image>(); image && useButtonPicture) {
        image->picture = useButtonPicture;
        image->color = kWhite;
    }
    if (ui::Label* caption = use->text.get()) {
        if (ui::RectTransform* rect = caption->getComponent<ui::RectTransform>()) {
            rect->setAnchors(Vec2(0.0f), Vec2(1.0f));
            rect->setOffsets(Vec2(8.0f, 0.0f), Vec2(-8.0f, 0.0f));
        }
    }
}

testPlayer* canvasMobileController::player() const {
    const useButton* use = useBut.get();
    return use ? use->player.get() : nullptr;
}

bool canvasMobileController::checkHovered(const std::vector<SceneObject*>& hovered, const SceneObject* controller) {
    return controller && std::find(hovered.begin(), hovered.end(), controller) != hovered.end();
}

void canvasMobileController::onPointerDown(ui::PointerEventData& e) {
    const int32_t id = e.pointerId;
    const SceneObject* useObject = useBut ? &useBut->object() : nullptr;
    const SceneObject* joystickObject = joystick ? &joystick->object() : nullptr;
    // The loop does not stop at a match, so a finger over two overlapping controls takes both. A
    // control that is already held ignores further fingers until its own pointer lets go.
    for (SceneObject* h : e.hovered) {
        if (h == useObject && usePointerId == kFree) {
            useBut->PressDown();
            usePointerId = id;
        } else if (h == joystickObject && joystickPointerId == kFree) {
            JoystickActivation(true);
            // A zero timer means that no tap window is open. With TimeToRun at 0.5, a first tap
            // opens the window and update() counts it; a second tap at 0.3 s finds the timer
            // running and starts the run, while one at 0.6 s finds it back at 0 and opens a new
            // window.
            if (runActTimer == 0.0f) {
                firstPress = true;
            } else if (testPlayer* p = player()) {
                p->runing = true; // the second tap inside the window
            }
            joystick->pointerDown(e);
            joystickPointerId = id;
        } else if (h == lighterSwitch.get() && lighterPointerSwitch == kFree) {
            lighterPointerSwitch = id;
        } else if (h == hideItemBut.get() && hideItemButPressID == kFree) {
            hideItemPressTimerON = true;
            hideItemPressTimer = 0.0f;
            hideItemButPressID = id;
        } else if (h == ChangeItemLeft.get() && ChangeItemLeftButPressID == kFree) {
            ChangeItemLeftButPressID = id;
        } else if (h == ChangeItemRight.get() && ChangeItemRightButPressID == kFree) {
            ChangeItemRightButPressID = id;
        } else if (h == ActivateItemBut.get() && ActivateItemButButPressID == kFree) {
            ActivateItemButButPressID = id;
        }
    }
}

void canvasMobileController::onPointerUp(ui::PointerEventData& e) {
    const int32_t id = e.pointerId;
    if (usePointerId == id) {
        usePointerId = kFree;
        if (useButton* use = useBut.get()) use->PressUp(false);
    } else if (joystickPointerId == id) {
        if (ui::OnScreenJoystick* stick = joystick.get()) stick->pointerUp(e);
        joystickPointerId = kFree;
        if (testPlayer* p = player()) p->runing = false;
        JoystickActivation(false);
    }
    // The view drag and the lighter are tested apart from the chain above, since one finger can
    // hold them along with another control.
    if (rotPointerId == id) rotPointerId = kFree;
    if (lighterPointerSwitch == id) {
        // The switch acts wherever the finger lifts.
        lighterPointerSwitch = kFree;
        showSprite(lighterSwitchImg.get(), LighterSwitch() ? kLighterOn : kLighterOff);
    }
    if (hideItemButPressID == id) {
        releaseHideButton(e);
    } else {
        releaseInventoryButtons(e);
    }
}

// Leaving the panel is lifting the finger: a press never outlives the finger
// that made it, whatever it slid onto.
void canvasMobileController::onPointerExit(ui::PointerEventData& e) { onPointerUp(e); }

void canvasMobileController::releaseHideButton(const ui::PointerEventData& e) {
    hideItemPressTimerON = false;
    hideItemButPressID = kFree;
    // Sliding off the button before lifting cancels the action. With timeToThrowItem at 0.7, a
    // hold of 0.8 s with an empty hand takes the selected item into the hand. A hold of 0.3 s, a
    // full hand or a refused take goes on to DeactivateItem, whose result picks the picture.
    if (!checkHovered(e.hovered, hideItemBut.get())) return;
    testPlayer* p = player();
    if (!p) return;
    const useButton* use = useBut.get();
    const bool handFull = use && use->itemInHandScr;
    if (hideItemPressTimer >= timeToThrowItem && !handFull) {
        if (p->takeSelectedItemIntoHand()) return;
    }
    const bool putAway = p->DeactivateItem();
    showSprite(hideItemImg.get(), putAway ? kHideWhilePutAway : kHideWhileShown);
}

// The ids are freed even when the finger has slid off, or the button would stay blocked for later
// presses. Only the action itself needs the finger to be still over the button.
void canvasMobileController::releaseInventoryButtons(const ui::PointerEventData& e) {
    const int32_t id = e.pointerId;
    testPlayer* p = player();
    if (ChangeItemLeftButPressID == id) {
        ChangeItemLeftButPressID = kFree;
        if (p && checkHovered(e.hovered, ChangeItemLeft.get())) p->ChangeItemToLeft();
        activateItemSpriteControl();
    } else if (ChangeItemRightButPressID == id) {
        ChangeItemRightButPressID = kFree;
        if (p && checkHovered(e.hovered, ChangeItemRight.get())) p->ChangeItemToRight();
        activateItemSpriteControl();
    } else if (ActivateItemButButPressID == id) {
        ActivateItemButButPressID = kFree;
        if (!checkHovered(e.hovered, ActivateItemBut.get())) return;
        activateItemSpriteControl();
        if (p) p->ActivateItem();
    }
}

void canvasMobileController::onInitializePotentialDrag(ui::PointerEventData& e) {
    // The joystick follows its thumb from the first pixel, not after a threshold.
    e.useDragThreshold = false;
}

void canvasMobileController::onBeginDrag(ui::PointerEventData& e) {
    // One finger at a time turns the view: the joystick's finger never does, and a second drag is
    // refused until the first lifts. Both positions start at the same point, so the drag begins
    // with no movement between them.
    if (joystickPointerId == e.pointerId || rotPointerId != kFree) return;
    startPPos = e.position;
    pointerPos = e.position;
    rotPointerId = e.pointerId;
}

void canvasMobileController::onDrag(ui::PointerEventData& e) {
    if (joystickPointerId == e.pointerId) {
        if (ui::OnScreenJoystick* stick = joystick.get()) stick->drag(e);
    } else if (rotPointerId == e.pointerId) {
        pointerPos = e.position;
    }
}

void canvasMobileController::update() {
    const float dt = Time::deltaTime();
    if (hideItemPressTimerON) hideItemPressTimer += dt;
    if (firstPress) {
        runActTimer += dt;
        if (runActTimer > TimeToRun) {
            runActTimer = 0.0f;
            firstPress = false;
        }
    }
    // Repeated while the joystick is held, because stamina and fatigue change under the thumb.
    // This call is also what fades the ring in, as the activation sequence itself raises only the
    // stick.
    if (joystickPointerId != kFree) CalculateJBackgroundColor();
}

// The opposite sequence is stopped first, since both write JFadeTimer and would pull it two ways.
// The timer is kept, so a joystick let go at 0.4 s of its fade-in fades out from there without a
// jump.
void canvasMobileController::JoystickActivation(bool state) {
    if (state) {
        stopSequence("joystickDeactivation");
        startSequence("joystickActivation", joystickActivation());
    } else {
        stopSequence("joystickActivation");
        startSequence("joystickDeactivation", joystickDeactivation());
    }
}

void canvasMobileController::CalculateJBackgroundColor() {
    const testPlayer* p = player();
    float x = 0.0f;
    if (p && p->maxStamina > 0.0f && p->maxFatigue > 0.0f) {
        // Tiredness runs from 0 (rested) to 2 (no stamina, full fatigue), and squaring it keeps
        // the ring calm at first. Half stamina with half fatigue gives x = 1 and a tint half way
        // to red; from about 1.41 the ring is fully red. Without a player or with a zero maximum x
        // stays 0, which also avoids dividing by zero.
        x = 1.0f - p->stamina / p->maxStamina + p->fatigue / p->maxFatigue;
    }
    const float t = std::clamp(x * x * 0.5f, 0.0f, 1.0f);
    Color c = defaultJBackColor + (kRed - defaultJBackColor) * t;
    c.a = defaultJBackColor.a;
    currentJBackColor = c;
    applyBackAlpha(fadeShare());
}

float canvasMobileController::fadeShare() const {
    // A fade time of zero or less counts as fully shown, which avoids the division.
    return joystickFadeTime > 0.0f ? std::clamp(JFadeTimer / joystickFadeTime, 0.0f, 1.0f) : 1.0f;
}

void canvasMobileController::applyBackAlpha(float shown) {
    currentJBackColor.a = maxJoystickBackVisibility * shown;
    if (ui::Image* back = joystickBackGround.get()) back->color = currentJBackColor;
}

void canvasMobileController::applyStickAlpha(float shown) {
    if (ui::Image* stick = joystickStick.get())
        stick->color = withAlpha(defaultStickColor, shown * maxJoystickVisibility);
}

Sequence canvasMobileController::joystickActivation() {
    CalculateJBackgroundColor();
    do {
        applyStickAlpha(fadeShare());
        JFadeTimer += Time::deltaTime();
        co_await wait::endOfFrame();
    } while (JFadeTimer < joystickFadeTime);
    // The last step overshoots, for example 0.99 + 0.02 = 1.01, so the timer is set to the exact
    // end and a later fade-out starts from full.
    JFadeTimer = joystickFadeTime;
    applyStickAlpha(1.0f);
}

// Fades ring and stick together, because update() leaves the ring alone once the pointer is free.
// The ring keeps the tint it had at the release.
Sequence canvasMobileController::joystickDeactivation() {
    do {
        const float a = fadeShare();
        applyBackAlpha(a);
        applyStickAlpha(a);
        JFadeTimer -= Time::deltaTime();
        co_await wait::endOfFrame();
    } while (JFadeTimer > 0.0f);
    JFadeTimer = 0.0f;
    applyBackAlpha(0.0f);
    applyStickAlpha(0.0f);
}

void canvasMobileController::activateButColorControl(bool red) {
    // Red says the selected tool cannot act now; while the button stores the item in
    // the hand it does not act the tool at all, and works.
    const testPlayer* p = player();
    if (p && p->OnlyTakeToInventory) red = false;
    if (ui::Image* image = ActivateItemImg.get()) image->color = red ? kRed : kWhite;
}

// Storing mode also clears the red tint. Otherwise only the picture changes, and the tint stays as
// activateButColorControl last set it.
void canvasMobileController::activateItemSpriteControl() {
    const testPlayer* p = player();
    if (p && p->OnlyTakeToInventory) {
        showSprite(ActivateItemImg.get(), kActivateStore);
        activateButColorControl(false);
    } else {
        showSprite(ActivateItemImg.get(), kActivate);
    }
}

void canvasMobileController::showSprite(ui::Image* image, int32_t sprite) const {
    // A negative index turns into a huge unsigned one and fails the range test like any other bad
    // index. In that case, or with an empty slot, the image keeps its present picture.
    const size_t i = static_cast<size_t>(sprite);
    if (image && i < interfaceSprites.size() && interfaceSprites[i]) image->picture = interfaceSprites[i];
}

void canvasMobileController::showSelectedItem() {
    ui::Image* image = selectedItemImg.get();
    if (!image) return;
    const testPlayer* p = player();
    // The inventory is asked first, so an empty one shows nothing whatever activeItem still refers
    // to.
    const throwable* item = p && !p->inventory.empty() ? p->activeItem.get() : nullptr;
    image->setEnabled(item != nullptr);
    if (!item) return;
    // Starts at the slot for anything else, and a recognised kind replaces it. The fuse is told by
    // its object's name, the others by their type.
    size_t kind = 5;
    if (dynamic_cast<const MiniMap*>(item)) {
        kind = 0;
    } else if (dynamic_cast<const TimeWarpDegreeDetector*>(item)) {
        kind = 1;
    } else if (dynamic_cast<const lightingCalculator*>(item)) {
        kind = 2;
    } else if (dynamic_cast<const DoorActivator*>(item)) {
        kind = 3;
    } else if (item->object().name == useButton::kFuseName) {
        kind = 4;
    }
    if (kind < itemIcons.size() && itemIcons[kind]) image->picture = itemIcons[kind];
}

bool canvasMobileController::LighterSwitch() {
    Light* light = lighter.get();
    if (!light) return false;
    // The new state is worked out once, before the light changes, so that the clip, the light and
    // the returned value agree. A lighter without a source or clip still switches, silently.
    const bool lit = !light->enabled();
    AudioSource* source = light->getComponent<AudioSource>();
    const size_t clip = lit ? 0 : 1;
    if (source && clip < lighterSounds.size() && lighterSounds[clip]) {
        source->setClip(lighterSounds[clip]);
        source->play();
    }
    light->setEnabled(lit);
    return lit;
}

} // namespace deeper
