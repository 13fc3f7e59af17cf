/*
 * Tracks how pointers and selection touch a control and fades its graphic's tint to match. The
 * event handlers only record state; update() derives the current state from it, picks the colour
 * and advances the fade. Enabling applies the tint without a fade, and disabling forgets the
 * recorded state.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Time.h"
#include "platform/ui/PointerEventData.h"

#include <algorithm>

namespace deeper::ui {

void Selectable::visitFields(FieldVisitor& v) {
    field(v, "interactable", interactable);
    field(v, "colors", colors);
    field(v, "targetGraphic", targetGraphic);
}

void Selectable::visitOperations(OperationVisitor& v) {
    v.operationBool("SetInteractable", [this](bool on) { interactable = on; });
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

// The order of the tests is the priority: a control that is held, selected and hovered at once
// shows Pressed, and a disabled one shows Disabled whatever else is recorded.
SelectionState Selectable::currentState() const {
    if (!isInteractable()) return SelectionState::Disabled;
    if (!pressing_.empty()) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (hovering_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::targetTint() const {
    Color c = colors.normalColor;
    switch (currentState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::applyInstantly() {
    // Both ends get the target, so the next update() sees no new colour and starts no fade.
    fadeTo_ = fadeFrom_ = targetTint();
    fadeTime_ = colors.fadeDuration;
    if (Graphic* g = graphic()) g->setTint(fadeTo_);
}

void Selectable::onEnable() { applyInstantly(); }

// Held pointers are dropped here, so a control enabled again does not come back looking pressed.
void Selectable::onDisable() {
    pressing_.clear();
    hovering_ = 0;
    selected_ = false;
    if (Graphic* g = graphic()) g->setTint(colors.normalColor * colors.colorMultiplier);
}

void Selectable::update() {
    Graphic* g = graphic();
    if (!g) return;
    const Color target = targetTint();
    // A new target (a state change, or colours changed by a fade) starts a new
    // cross-fade from wherever the tint is now.
    if (target != fadeTo_) {
        fadeFrom_ = g->tint();
        fadeTo_ = target;
        fadeTime_ = 0.0f;
    }
    fadeTime_ += Time::deltaTime();
    // A duration of zero jumps to the target and avoids dividing by zero. With 0.2 and 0.05
    // seconds elapsed, t is 0.25.
    const float t = colors.fadeDuration > 0.0f ? std::clamp(fadeTime_ / colors.fadeDuration, 0.0f, 1.0f) : 1.0f;
    g->setTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
}

bool Selectable::pressedBy(int pointerId) const {
    return std::find(pressing_.begin(), pressing_.end(), pointerId) != pressing_.end();
}

void Selectable::onPointerEnter(PointerEventData& e) {
    if (!e.isTouch) ++hovering_;
}

void Selectable::onPointerExit(PointerEventData& e) {
    // An exit can follow the reset in onDisable(); without the floor the count would reach -1 and
    // the next enter would not highlight.
    if (!e.isTouch) hovering_ = std::max(0, hovering_ - 1);
}

void Selectable::onPointerDown(PointerEventData& e) {
    if (!isInteractable() || pressedBy(e.pointerId)) return;
    pressing_.push_back(e.pointerId);
}

void Selectable::onPointerUp(PointerEventData& e) {
    // Runs even when not interactable, so a control disabled during a press still lets go of the
    // pointer.
    pressing_.erase(std::remove(pressing_.begin(), pressing_.end(), e.pointerId), pressing_.end());
}

} // namespace deeper::ui
