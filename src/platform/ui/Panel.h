#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace deeper::ui {

// A group of elements that can be switched off as a whole: while the panel is
// disabled nothing under it is drawn or receives pointers, though the objects
// stay active and their behaviours keep running.
class Panel final : public Behaviour {
public:
    const char* typeName() const override { return "Panel"; }
    void visitOperations(OperationVisitor& v) override {
        v.operationBool("SetEnabled", [this](bool on) { setEnabled(on); });
    }
};

} // namespace deeper::ui
