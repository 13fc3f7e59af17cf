/*
 * Runs a button's click event from a pointer click or a direct press call, both through one check
 * that the button is active and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"

namespace deeper::ui {

void Button::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "onClick", onClick.calls);
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke(EventValue::none(), "button \"" + object().name + "\" onClick");
}

void Button::onPointerClick(PointerEventData&) { press(); }

} // namespace deeper::ui
