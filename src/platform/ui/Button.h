#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace deeper::ui {

// A control that runs its click event when tapped: pressed and released over
// it, while interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    const char* typeName() const override { return "Button"; }
    void visitFields(FieldVisitor& v) override;

    UiEvent onClick;

    // Runs the click event as a tap would (only while active and interactable).
    void press();
    void onPointerClick(PointerEventData& e) override;
};

} // namespace deeper::ui
