// The player's input, stamina, gravity, looking and walking bob.
#include "controls/canvasMobileController.h"
#include "menus/InGameMunu.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/CharacterBody.h"
#include "platform/ui/OnScreenJoystick.h"
#include "player/playerAudio.h"
#include "player/testPlayer.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>

namespace deeper {

void testPlayer::holdMouse() {
    // Esc lets the mouse go (it opens the pause menu too); a click in the game takes
    // it back. While the menu is open its buttons need the pointer.
    const bool menuOpen = InGameMunu::menu && InGameMunu::menu->isOpen();
    // The open menu is tested before the click, so clicking a menu button does not capture the
    // mouse. After the menu closes, the pointer stays free until the next click.
    if (Input::GetKeyDown(KeyCode::Escape) || menuOpen) {
        mouseFreed_ = true;
    } else if (mouseFreed_ && Input::GetMouseButtonDown(0)) {
        mouseFreed_ = false;
    }
    Input::setMouseHeld(!mouseFreed_);
}

// Anything not supplied this frame stays at the defaults of Steering. On desktop a freed mouse
// stops the turning, while the movement keys still work.
testPlayer::Steering testPlayer::readInput() {
    Steering in;
    if (pcControl) {
        holdMouse();
        const float dt = Time::deltaTime();
        if (!mouseFreed_) {
            in.yaw = Input::GetAxis("Mouse X") * GlobalSettings::XSense * dt;
            // Negated because positive pitch looks down.
            in.pitch = -(Input::GetAxis("Mouse Y") * GlobalSettings::YSense * dt);
        }
        in.h = Input::GetAxis("Horizontal");
        in.v = Input::GetAxis("Vertical");
        runing = Input::GetKey(KeyCode::LeftShift);
        return in;
    }
    // Touch: the joystick moves, and the canvas's view drag turns by the share of
    // half the screen the finger crossed since the last frame (no frame time:
    // the finger's travel is the turn). The canvas sets the run request.
    if (const ui::OnScreenJoystick* joystick = moveJoystick.get()) {
        in.h = joystick->horizontal();
        in.v = joystick->vertical();
    }
    canvasMobileController* canvas = mobileController.get();
    if (!canvas || canvas->rotPointerId == canvasMobileController::kFree) return in;
    const int w = Input::screenWidth() / 2;
    const int h = Input::screenHeight() / 2;
    if (w > 0 && h > 0) {
        const Vec2 moved = canvas->pointerPos - canvas->startPPos;
        // On a screen 1000 wide, a drag of 100 is 0.2 of the half width and turns by 0.2 times
        // XSense.
        in.yaw = moved.x / static_cast<float>(w) * GlobalSettings::XSense;
        in.pitch = -(moved.y / static_cast<float>(h) * GlobalSettings::YSense);
    }
    // The next frame then measures new travel only; otherwise a finger resting away from its start
    // would keep turning the view.
    canvas->startPPos = canvas->pointerPos;
    return in;
}

// The factor f falls from 1 when rested to a third at maxFatigue. Full input on both axes sums to
// 2, so k becomes f / 2 and a is capped at 1. The random s varies more as fatigue grows and drives
// the camera bob.
testPlayer::Pace testPlayer::paceFor(const Steering& in) {
    const float f = 1.0f - (fatigue / maxFatigue) / 1.5f;
    Pace pace;
    pace.s = Random::Range(f, 1.0f);
    pace.a = std::abs(in.h) + std::abs(in.v);
    if (pace.a > 1.0f) {
        pace.k = f / pace.a;
        pace.a = 1.0f;
    } else {
        pace.k = pace.a * f;
    }
    pace.s *= pace.a;
    return pace;
}

// Running drains stamina and otherwise it recovers. Once it runs out, blockRun sends later frames
// to the recovery part even with the run key held, until stamina passes 5, so running does not
// flicker on and off near zero.
void testPlayer::spendStamina(Pace& pace, float dt) {
    const float f = 1.0f - (fatigue / maxFatigue) / 1.5f;
    if (runing && pace.a > 0.0f && !blockRun) {
        if (stamina > 0.0f) {
            pace.k *= 1.7f;
            pace.s *= 1.5f;
            // At full input this costs 1.5 per second when rested and about 0.83 at maxFatigue.
            stamina -= pace.a * (f + 0.5f) * dt;
            if (fatigue < maxFatigue) fatigue += pace.a * dt * 0.5f * (stamina / maxStamina);
        } else {
            blockRun = true;
        }
        return;
    }
    const float r = stamina / maxStamina;
    if (stamina < maxStamina) {
        // Rested, this restores 4 per second from empty, rising towards 5 near full.
        stamina += f * (r + 4.0f) * dt;
        // An absolute amount, not a share of maxStamina.
        if (stamina > 5.0f) blockRun = false;
    }
    if (fatigue > 0.0f) {
        // The negative divisor makes this a decrease, faster when standing: with full stamina and
        // fatigue it is 5/7 per second at rest and 4/7 at full walking input. A step below zero is
        // set back to 0 on the next frame.
        fatigue += (dt / -7.0f) * (r + (2.0f - pace.a) + 2.0f * fatigue / maxFatigue);
    } else {
        fatigue = 0.0f;
    }
}

void testPlayer::applyGravity(float dt) {
    const CharacterBody* body = chrContr.get();
    if (body && body->isGrounded()) {
        // Speed grows by fallAcceleration per second, so fallSpeed / fallAcceleration is the time
        // spent falling. Landings after more than two thirds of a second hurt; shorter drops just
        // reset the speed.
        if (fallSpeed > fallAcceleration / 1.5f) {
            if (playerAudio* audio = plAudio.get()) audio->Fall();
            const float power = fallSpeed / fallAcceleration;
            startSequence("damaged", damaged(power));
            const Vec3 jolt{mVect.x, mVect.y - fallSpeed, mVect.z};
            camOffset += glm::normalize(jolt) * power * 0.15f;
        }
        fallSpeed = 0.0f;
        return;
    }
    // fallSpeed is positive downwards and is updated before use, so this frame's drop already
    // includes this frame's acceleration.
    fallSpeed += fallAcceleration * dt;
    mVect.y -= fallSpeed * dt;
}

void testPlayer::look(const Steering& in) {
    const float n = Yrot + in.pitch;
    // A step past either bound is dropped whole: the pitch does not stop at the bound.
    const bool refused = (in.pitch < 0.0f && n < -90.0f) || (in.pitch > 0.0f && n > 87.0f);
    if (!refused) {
        Yrot = n;
        camTransform().setLocalRotation(angleAxis(Yrot, Vec3{1.0f, 0.0f, 0.0f}));
    }
    // Yaw turns the body and pitch the camera alone, so the two do not mix.
    if (in.yaw != 0.0f) transform().setLocalRotation(transform().localRotation() * angleAxis(in.yaw, kUp));
}

// While walking, the camera swings towards a point left or right of camIdle. Coming within 0.01 of
// it counts as a footstep and flips the side; standing still eases the camera back to rest.
void testPlayer::bobCamera(const Pace& pace, float dt) {
    Transform& camera = camTransform();
    const Vec3 at = camera.localPosition();
    const float e = glm::length(at - camIdle);
    if (pace.a > 0.0f) {
        const float side = changer ? -shakeAmplitude : shakeAmplitude;
        const float down = pace.s * shakeAmplitude * -0.5f;
        const Vec3 target = camIdle + Vec3{side, down, 0.0f};
        // The added 0.1 gets the camera moving when it starts at rest, where e is 0. The clamp
        // keeps a long frame from overshooting the target.
        const float t = std::clamp(dt * shakeIntense * pace.s * (e + 0.1f) / shakeAmplitude, 0.0f, 1.0f);
        const Vec3 moved = glm::mix(at, target, t);
        camera.setLocalPosition(moved);
        playerAudio* audio = plAudio.get();
        if (glm::length(moved - target) < 0.01f) {
            if (audio) audio->Step(pace.k);
            changer = !changer;
        }
        if (audio) audio->Walk(pace.k);
        return;
    }
    if (e > 0.01f) {
        const float t = std::clamp(dt * shakeIntense * shakeAmplitude / std::abs(shakeAmplitude - e), 0.0f, 1.0f);
        camera.setLocalPosition(glm::mix(at, camIdle, t));
        // Each new walk therefore starts towards the same side.
        changer = false;
    }
}

} // namespace deeper
