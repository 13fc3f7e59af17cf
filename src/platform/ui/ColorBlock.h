#pragma once

#include "platform/core/Fields.h"

namespace deeper::ui {

// The tints of a control in each of its states, times colorMultiplier, reached
// over fadeDuration seconds.
struct ColorBlock {
    Color normalColor{1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds

    void visitFields(FieldVisitor& v) {
        field(v, "normalColor", normalColor);
        field(v, "highlightedColor", highlightedColor);
        field(v, "pressedColor", pressedColor);
        field(v, "selectedColor", selectedColor);
        field(v, "disabledColor", disabledColor);
        field(v, "colorMultiplier", colorMultiplier);
        field(v, "fadeDuration", fadeDuration);
    }
};

} // namespace deeper::ui
