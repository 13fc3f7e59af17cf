/*
 * Runs an elevator as a state machine: 0 is down, 1 at the idle position, 2 up, and 3 at the idle
 * position with the doors opened. A request sets needState and changeState, and update takes one
 * step towards it at a time. Each step starts a move of the car or one door, and courutineWork
 * holds back the next step until that part arrives. Trips between 0, 2 and 3 therefore pass
 * through state 1.
 */
#include "level/elevator.h"

#include "level/EasedMotion.h"
#include "level/mapGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/scenes/SceneManager.h"

namespace deeper {

namespace {
// The loading scene, which then loads the level scene again.
constexpr int32_t kLoadingScene = 1;
} // namespace

void elevator::visitFields(FieldVisitor& v) {
    field(v, "stateChangeSound", stateChangeSound);
    field(v, "doorOpeningSound", doorOpeningSound);
    field(v, "elevatorMoveSound", elevatorMoveSound);
    field(v, "lighter", lighter);
    field(v, "shaftDoor", shaftDoor);
    field(v, "idleSDpos", idleSDpos);
    field(v, "openedSDpos", openedSDpos);
    field(v, "shaftDoorOpenTime", shaftDoorOpenTime);
    field(v, "elevatorObj", elevatorObj);
    field(v, "idlePOs", idlePOs);
    field(v, "downPos", downPos);
    field(v, "upPos", upPos);
    field(v, "elevatorMoveTime", elevatorMoveTime);
    field(v, "elevatorDoor", elevatorDoor);
    field(v, "idleElDoorPos", idleElDoorPos);
    field(v, "openedElDoorPos", openedElDoorPos);
    field(v, "elevatorDoorOpenTime", elevatorDoorOpenTime);
}

void elevator::start() {
    AudioSrc = getComponent<AudioSource>();
    InitState();
}

// Starts the car down or at the idle position with equal chance, since the upper bound of the
// integer range is excluded.
void elevator::InitState() {
    if (Random::Range(0, 2) == 0) {
        state = 0;
        elevatorObj->transform().setLocalPosition(downPos);
    } else {
        state = 1;
        elevatorObj->transform().setLocalPosition(idlePOs);
    }
}

void elevator::playSound(const AssetRef<AudioClip>& clip, bool loop) {
    AudioSource* audio = AudioSrc.get();
    if (!audio) return; // a silent elevator still works
    audio->setLoop(loop);
    audio->setClip(clip);
    audio->play();
}

void elevator::chngState(uint8_t awaitState) {
    needState = awaitState;
    changeState = true;
}

void elevator::onTriggerEnter(Collider& other) {
    if (other.object().name == "Player") playerHere = true;
}

void elevator::onTriggerExit(Collider& other) {
    if (other.object().name == "Player") playerHere = false;
}

// A move cut short before its end leaves courutineWork set, which would block update for good.
// Putting the part at its target finishes the move, matching the state and door flags that were
// already set when it began.
void elevator::onEnable() {
    if (Transform* part = usingElement.get()) {
        courutineWork = false;
        part->setLocalPosition(nextStatePos);
    }
}

void elevator::setLight(bool on) {
    if (Light* light = lighter.get()) light->setEnabled(on);
}

// A request for 3 from state 0 takes three steps: travel to idle, open the shaft door, open the
// car door. changeState stays set between them.
void elevator::update() {
    if (courutineWork || !changeState) return;
    switch (state) {
    case 0:
        if (needState != 0) {
            state = 1;
            travel(downPos, idlePOs);
        }
        break;
    case 1:
        actInState1();
        break;
    case 2:
        if (needState != 2) {
            state = 1;
            travel(upPos, idlePOs);
        }
        break;
    case 3:
        actInState3();
        break;
    default:
        break;
    }
    // state changes when a move starts, so the request can be cleared while the last part is still
    // moving.
    if (state == needState) changeState = false;
}

void elevator::actInState1() {
    switch (needState) {
    case 3:
        // The shaft door opens first. That step leaves state at 1, so update returns here after
        // the move and opens the car door.
        if (shftDOpened) {
            if (!elevatorDOpened) {
                startMove(elevatorDoor, idleElDoorPos, openedElDoorPos, elevatorDoorOpenTime);
                elevatorDOpened = true;
                setLight(true);
            }
            // With both doors open the car is in state 3 whatever opened them.
            state = 3;
        } else {
            startMove(shaftDoor, idleSDpos, openedSDpos, shaftDoorOpenTime);
            shftDOpened = true;
            playSound(doorOpeningSound, false);
        }
        break;
    case 2:
        state = 2;
        travel(idlePOs, upPos);
        break;
    case 0:
        // Tested when the car departs, not when the button is pressed: a player who steps out
        // before the doors have closed is not taken along. difficulty is static, so the raised
        // value does not depend on this elevator object.
        if (playerHere) {
            SceneManager::LoadScene(kLoadingScene);
            ++mapGenerator::difficulty;
        }
        state = 0;
        travel(idlePOs, downPos);
        break;
    default:
        break;
    }
}

// Closes in the reverse order, one step per update: car door, then light off and shaft door, then
// state 1. Only from there can a request for 0 or 2 start the car.
void elevator::actInState3() {
    if (needState == 3) return;
    if (elevatorDOpened) {
        startMove(elevatorDoor, openedElDoorPos, idleElDoorPos, elevatorDoorOpenTime);
        elevatorDOpened = false;
    } else if (shftDOpened) {
        setLight(false);
        startMove(shaftDoor, openedSDpos, idleSDpos, shaftDoorOpenTime);
        shftDOpened = false;
    } else {
        state = 1;
    }
}

// The sound loops for the whole ride; the end of move replaces it with the state change sound.
void elevator::travel(Vec3 from, Vec3 to) {
    playSound(elevatorMoveSound, true);
    startMove(elevatorObj, from, to, elevatorMoveTime);
}

void elevator::startMove(Ref<SceneObject> part, Vec3 currentPos, Vec3 nextPos, float time) {
    startSequence("move", move(part->transform(), currentPos, nextPos, time));
}

// Slides one part between two local positions. The target is stored in nextStatePos so that
// onEnable can complete an interrupted move.
Sequence elevator::move(Transform& element, Vec3 currentPos, Vec3 nextPos, float time) {
    usingElement = element;
    courutineWork = true;
    nextStatePos = nextPos;
    float remaining = time;
    while (time > 0.0f) {
        // r is the share of time left, falling from 1 towards 0: with time 2 and 0.5 remaining it
        // is 0.25. The loop condition keeps a time of 0 from being divided by and sends the part
        // straight to its target.
        const float r = remaining / time;
        remaining -= Time::deltaTime() * EasedMotion::rate(r);
        element.setLocalPosition(currentPos + (nextPos - currentPos) * EasedMotion::progress(r));
        co_await wait::endOfFrame();
        if (remaining <= 0.0f) break;
    }
    // The last position in the loop was worked out before the time ran out, so the exact target is
    // set here.
    element.setLocalPosition(nextPos);
    courutineWork = false;
    playSound(stateChangeSound, false);
}

} // namespace deeper
