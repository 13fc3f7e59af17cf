#pragma once

#include "platform/core/Behaviour.h"

namespace deeper::ui {

// A group of elements that can be switched off as a whole: while the panel is
// disabled nothing under it is drawn or receives pointers, though the objects
// stay active and their behaviours keep running.
class Panel final : public Behaviour {
public:
    const char* typeName() const override { return "Panel"; }
};

} // namespace deeper::ui
