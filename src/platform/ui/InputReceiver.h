#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace deeper::ui {

// Lets the elements under it take pointers. While disabled, nothing in its
// subtree is hit: pointers fall through to whatever lies behind. The nearest
// receiver above an element decides, so a panel with an enabled receiver of its
// own inside a disabled one still takes pointers. Elements with no receiver
// above them take pointers.
class InputReceiver final : public Behaviour {
public:
    const char* typeName() const override { return "InputReceiver"; }
    void visitOperations(OperationVisitor& v) override {
        v.operationBool("SetEnabled", [this](bool on) { setEnabled(on); });
    }
};

} // namespace deeper::ui
