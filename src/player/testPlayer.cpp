/*
 * Sets the player up and runs its frame in a fixed order: item callback and score, input and pace,
 * motion, look and bob, held item and keys, and last the use target. Pace passes from paceFor
 * through spendStamina into both the motion and the bob. mVect is shared state: update fills it
 * for moveChar, and onCharacterBodyHit hands its horizontal part to a door.
 */
#include "player/testPlayer.h"

#include "controls/canvasMobileController.h"
#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "objects/StandartDoorScr.h"
#include "objects/throwable.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/standartMethods.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/CharacterBodyHit.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/OnScreenJoystick.h"
#include "player/itemInHandHider.h"
#include "player/playerAudio.h"
#include "player/playerLighter.h"

namespace deeper {

testPlayer::Item::Item(throwable& thrScr) : throwableScr(thrScr) {}

void testPlayer::visitFields(FieldVisitor& v) {
    field(v, "itemsAtTheStart", itemsAtTheStart);
    field(v, "damagedSound", damagedSound);
    field(v, "lighter", lighter);
    field(v, "hand", hand);
    field(v, "maxStamina", maxStamina);
    field(v, "maxFatigue", maxFatigue);
    field(v, "itemInHand", itemInHand);
    field(v, "itemHiderScr", itemHiderScr);
    field(v, "mapHideAnimSpeed", mapHideAnimSpeed);
    field(v, "pcControl", pcControl);
    field(v, "cam", cam);
    field(v, "moveSpeed", moveSpeed);
    field(v, "fallAcceleration", fallAcceleration);
    field(v, "shakeAmplitude", shakeAmplitude);
    field(v, "shakeIntense", shakeIntense);
    field(v, "usableObjectsSearchRadius", usableObjectsSearchRadius);
    field(v, "handsLength", handsLength);
    field(v, "maxItemsCount", maxItemsCount);
}

void testPlayer::awake() {
    LightDrawOptimizer::player = this;
    object().name = "Player";
    plAudio = getComponent<playerAudio>();
    // The held item starts fully shown and the stamina full, both at the limits given by the
    // fields.
    mapHideTimer = mapHideAnimSpeed;
    stamina = maxStamina;
    if (itemInHand && cam) {
        // This is a difference of two local positions, so it measures the offset from the camera
        // only while holder and camera share a parent.
        itemRVectIdle = itemInHand->transform().localPosition() - cam->transform().localPosition();
    }
    // The touch canvas brings the joystick; on desktop it has hidden itself, and
    // the keyboard and mouse play as the scene data says.
    if (SceneObject* joystick = scene().find("MoveJoystick"))
        moveJoystick = joystick->getComponent<ui::OnScreenJoystick>();
    if (SceneObject* panel = scene().find("rotatePanel"))
        mobileController = panel->getComponent<canvasMobileController>();
    // A touch controller in the scene overrides the pcControl value from the data.
    if (mobileController) pcControl = false;
    if (Light* light = lighter.get()) light->setEnabled(false);
    // The canvas gets the same light, so touch and keyboard switch one lighter.
    if (canvasMobileController* canvas = mobileController.get()) canvas->lighter = lighter;
    chrContr = getComponent<CharacterBody>();
    if (CharacterBody* body = chrContr.get()) body->setEnabled(true);
    camIdle = camTransform().localPosition();
    mapGen = mapGenerator::generator;
    setUpItems();
}

// Needs cam to be set; update relies on it every frame.
Transform& testPlayer::camTransform() const { return cam->transform(); }

void testPlayer::update() {
    const float dt = Time::deltaTime();
    itemCallback();
    transferPendingScore(dt);
    playTime += dt;

    const Steering in = readInput();
    Pace pace = paceFor(in);
    // Takes pace by reference and so has to run before pace.k is used for the motion below.
    spendStamina(pace, dt);

    Transform& camera = camTransform();
    // Without this the jolt would pile up: an offset of 0.2 put back each frame would be 0.4 after
    // the second. camOffset must not change before this line, as the amount removed has to be the
    // amount added last frame.
    camera.setLocalPosition(camera.localPosition() - camOffset);
    // The input is turned by the body, which has no pitch, so looking up or down does not slow the
    // walk.
    const Vec3 d = standartMethods::rotVector(transform().rotation(), Vec3{in.h, 0.0f, in.v});
    // This overwrites the whole vector, so gravity has to be applied after it.
    mVect = d * pace.k * moveSpeed * dt;
    applyGravity(dt);
    // The jolt loses about two thirds of its size per second, in proportion to what is left: 0.3
    // becomes 0.296 after a frame of 0.02 seconds. Shrinking that way never reaches zero, hence
    // the cut-off at 0.01.
    if (glm::length(camOffset) > 0.01f) {
        camOffset -= camOffset / 1.5f * dt;
    } else {
        camOffset = Vec3{0.0f};
    }
    moveChar(mVect);
    look(in);
    bobCamera(pace, dt);
    heldItemStep();
    if (pcControl && Input::GetKeyDown(KeyCode::F)) switchLighter();
    if (pcControl) desktopItemKeys();
    camera.setLocalPosition(camera.localPosition() + camOffset);
    useTargetSearch();
}

void testPlayer::onCharacterBodyHit(const CharacterBodyHit& hit) {
    SceneObject& other = hit.collider->object();
    if (other.tag != "door") return;
    // The leaf's collider may sit below the door's hinge object.
    StandartDoorScr* door = other.getComponentInParent<StandartDoorScr>();
    if (!door) return;
    // The vertical part is dropped so that the fall does not add to the push on the door.
    mVect.y = 0.0f;
    door->addImpuls(mVect, 1.0f);
}

void testPlayer::switchLighter() {
    Light* light = lighter.get();
    if (!light) return;
    // A light with a playerLighter is switched through it, for the sound and the flame; a bare
    // light is just toggled.
    if (playerLighter* burner = light->getComponent<playerLighter>()) {
        burner->Switch();
    } else {
        light->setEnabled(!light->enabled());
    }
}

void testPlayer::moveChar(Vec3 destination) {
    if (CharacterBody* body = chrContr.get()) body->move(destination);
}

} // namespace deeper
