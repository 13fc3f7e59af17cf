/*
 * Turns the position of one captured pointer into a stick value and a handle position. A press
 * captures the pointer, drags of the same pointer update both, and its release or disabling the
 * component resets them.
 */
#include "platform/ui/OnScreenJoystick.h"

#include "platform/core/Fields.h"
#include "platform/ui/PointerEventData.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace deeper::ui {

void OnScreenJoystick::visitFields(FieldVisitor& v) {
    field(v, "handle", handle);
    field(v, "background", background);
    field(v, "deadZone", deadZone);
    field(v, "handleRange", handleRange);
}

void OnScreenJoystick::pointerDown(const PointerEventData& e) {
    if (held()) return;
    pointerId_ = e.pointerId;
    // Taken before the handle first moves, since both following and releasing work from this
    // place.
    if (RectTransform* h = handle.get()) handleRest_ = h->anchoredPosition();
    follow(e.position);
}

void OnScreenJoystick::drag(const PointerEventData& e) {
    if (e.pointerId == pointerId_) follow(e.position);
}

void OnScreenJoystick::pointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) release();
}

void OnScreenJoystick::onDisable() { release(); }

void OnScreenJoystick::release() {
    // Without this check, disabling an untouched stick would move the handle to a rest place that
    // no press had recorded.
    if (!held()) return;
    pointerId_ = kFree;
    value_ = Vec2(0.0f);
    if (RectTransform* h = handle.get()) h->setAnchoredPosition(handleRest_);
}

void OnScreenJoystick::follow(Vec2 screenPoint) {
    const SceneObject& base = background ? background->object() : object();
    const Rect area = RectTransform::screenRectOf(base);
    const Vec2 radius = area.size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) {
        value_ = Vec2(0.0f);
        return;
    }
    // Dividing per axis maps the background's ellipse to a unit circle, so a reach of 1 is the rim
    // in every direction.
    Vec2 offset = (screenPoint - area.center()) / radius;
    const float reach = glm::length(offset);
    if (reach > 1.0f) offset /= reach;
    const float clampedReach = std::min(reach, 1.0f);
    // Staying below 1 keeps the divisor 1 - dz above zero.
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    if (clampedReach <= dz) {
        value_ = Vec2(0.0f);
    } else {
        // With a dead zone of 0.1, a reach of 0.55 gives 0.45 / 0.9 = 0.5.
        value_ = offset / clampedReach * ((clampedReach - dz) / (1.0f - dz));
    }
    if (RectTransform* h = handle.get()) {
        const Vec2 radiusUnits = RectTransform::rectOf(base).size() * 0.5f;
        h->setAnchoredPosition(handleRest_ + offset * radiusUnits * handleRange);
    }
}

} // namespace deeper::ui
