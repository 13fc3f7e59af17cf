/*
 * Turns presses and drags along a track into a value, and the value into anchors for the fill and
 * handle. A pointer position becomes a fraction of the track, then a value in the range, which
 * setValue() stores, shows and reports if it changed. Pressed, hovered and disabled states come
 * from Selectable.
 */
#include "platform/ui/Slider.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/PointerEventData.h"

#include <algorithm>
#include <cmath>

namespace deeper::ui {

void Slider::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "fillRect", fillRect);
    field(v, "handleRect", handleRect);
    field(v, "direction", direction);
    field(v, "minValue", minValue);
    field(v, "maxValue", maxValue);
    field(v, "wholeNumbers", wholeNumbers);
    // Stored as given; value() clamps on reading and awake() clamps the stored number.
    field(v, "value", value_);
    field(v, "onValueChanged", onValueChanged.calls);
}

void Slider::visitOperations(OperationVisitor& v) {
    Selectable::visitOperations(v);
    v.operationFloat("SetValue", [this](float x) { setValue(x); });
}

float Slider::clampValue(float v) const {
    // Limits may be given in either order, but std::clamp needs the lower one first. A NaN or
    // infinite input becomes the lower limit.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    // Compares with the clamped old value: if 10 is stored and maxValue has since become 5,
    // setting 5 runs no event.
    const float before = value();
    setValueWithoutNotify(v);
    if (value_ == before) return;
    const std::string source = attached() ? "slider \"" + object().name + "\" onValueChanged" : "slider";
    onValueChanged.invoke(EventValue::ofFloat(value_), source);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Swapped limits work too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

// Brings the stored value into range and places the visuals without running onValueChanged.
void Slider::awake() { setValueWithoutNotify(value_); }

void Slider::updateVisuals() {
    if (!attached()) return;
    const int axis = vertical() ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo = fill->anchorMin;
        Vec2 hi = fill->anchorMax;
        // Only the sliding axis is rewritten; the anchors across it are kept. At t = 0.25 a
        // reversed fill covers 0.75 to 1.
        if (reversed()) {
            lo[axis] = 1.0f - t;
            hi[axis] = 1.0f;
        } else {
            lo[axis] = 0.0f;
            hi[axis] = t;
        }
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo = handle->anchorMin;
        Vec2 hi = handle->anchorMax;
        lo[axis] = hi[axis] = reversed() ? 1.0f - t : t;
        handle->setAnchors(lo, hi);
    }
}

void Slider::followPointer(Vec2 screenPoint) {
    // The handle travels inside its parent; without a handle, the fill's parent
    // or the slider itself is the track.
    const SceneObject* track = &object();
    if (RectTransform* handle = handleRect.get()) {
        if (handle->object().parent()) track = handle->object().parent();
    } else if (RectTransform* fill = fillRect.get()) {
        if (fill->object().parent()) track = fill->object().parent();
    }
    const Rect area = RectTransform::screenRectOf(*track);
    const int axis = vertical() ? 1 : 0;
    const float length = area.size()[axis];
    // A track without length gives no usable fraction, so the value stays as it is.
    if (length <= 0.0f) return;
    // On a track from 100 to 300 pixels, a pointer at 150 gives 0.25, or 0.75 when reversed.
    // Points past the ends are clamped by setNormalizedValue().
    float t = (screenPoint[axis] - area.min[axis]) / length;
    if (reversed()) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) followPointer(e.position);
}

// The press has already moved the value, so small movements should count as dragging too.
void Slider::onInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::onDrag(PointerEventData& e) {
    if (isInteractable()) followPointer(e.position);
}

} // namespace deeper::ui
