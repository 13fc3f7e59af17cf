// The held item display: the selected item in the left hand swings up under
// the camera while the player looks down, and is put away and brought back by
// the player (key M) or by itself while the hand would poke through a wall.
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "player/itemInHandHider.h"
#include "player/testPlayer.h"

#include <algorithm>

namespace deeper {

namespace {
constexpr float kRaiseFrom = 35.0f; // degrees of looking down before the item rises
constexpr float kRaiseSpan = 55.0f; // degrees over which it rises fully
constexpr float kSink = 0.4f;       // how far a hidden item sinks back

Quat heldRotation(float pitch) { return eulerDegrees(Vec3{pitch, 180.0f, 0.0f}); }
} // namespace

void testPlayer::poseHolder(float c, float q, float dt) {
    const Vec3 L = camTransform().localPosition();
    const Vec3 R = itemRVectIdle;
    // The holder follows the camera's bob at two thirds of its reach; raised fully
    // it hangs |R| straight below the camera's rest place.
    Vec3 target = camIdle + (L - camIdle) / 1.5f + (R + (Vec3{0.0f, -glm::length(R), 0.0f} - R) * c);
    target.z -= q;
    Transform& holder = itemInHand->transform();
    holder.setLocalPosition(glm::mix(holder.localPosition(), target, std::clamp(dt * 20.0f, 0.0f, 1.0f)));
}

void testPlayer::heldItemStep() {
    if (Input::GetKeyUp(KeyCode::M)) hideItem();
    if (!itemObj || Yrot <= kRaiseFrom || leftHandItemOff || itemHide || !itemInHand) return;
    const float k = (Yrot - kRaiseFrom) / kRaiseSpan;
    poseHolder(std::clamp(k, 0.0f, 1.0f), 0.0f, Time::deltaTime());
    if (itemInHandHider* hider = itemHiderScr.get()) {
        hider->transform().setLocalPosition(itemInHand->transform().localPosition());
    }
    itemObj->transform().setLocalRotation(heldRotation(lerpClamped(-45.0f, -90.0f, k)));
}

void testPlayer::hideItem() {
    if (leftHandItemOff) {
        leftHandItemOff = false;
        hideItemInHand(false);
    } else {
        leftHandItemOff = true;
        hideItemInHand(true);
    }
}

void testPlayer::hideItemInHand(bool enable) {
    if (enable) {
        itemHide = true;
        stopSequence("unhideMapAnim");
        startSequence("hideMapAnim", hideMapAnim());
        return;
    }
    const itemInHandHider* hider = itemHiderScr.get();
    if (leftHandItemOff || (hider && hider->prohibitToShow)) return;
    itemHide = false;
    stopSequence("hideMapAnim");
    startSequence("unhideMapAnim", unhideMapAnim());
}

void testPlayer::mapHideFunc() {
    const float k = Yrot > kRaiseFrom ? (Yrot - kRaiseFrom) / kRaiseSpan : 0.0f;
    const float h = mapHideTimer / mapHideAnimSpeed;
    poseHolder(std::clamp(k, 0.0f, 1.0f), lerpClamped(kSink, 0.0f, h), Time::deltaTime());
    if (SceneObject* item = itemObj.get()) {
        item->transform().setLocalRotation(heldRotation(lerpClamped(0.0f, lerpClamped(-45.0f, -90.0f, k), h)));
    }
}

Sequence testPlayer::hideMapAnim() {
    do {
        mapHideTimer -= Time::deltaTime();
        mapHideFunc();
        co_await wait::endOfFrame();
    } while (mapHideTimer > 0.0f);
    if (SceneObject* holder = itemInHand.get()) holder->setActive(false);
}

Sequence testPlayer::unhideMapAnim() {
    if (SceneObject* holder = itemInHand.get()) holder->setActive(true);
    do {
        mapHideTimer += Time::deltaTime();
        mapHideFunc();
        co_await wait::endOfFrame();
    } while (mapHideTimer < mapHideAnimSpeed);
}

} // namespace deeper
