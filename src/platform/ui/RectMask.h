#pragma once

#include "platform/core/Behaviour.h"

namespace deeper::ui {

// Clips everything under it to its own rectangle, in drawing and in hit tests
// (the window of a scrolling page).
class RectMask final : public Behaviour {
public:
    const char* typeName() const override { return "RectMask"; }
};

} // namespace deeper::ui
