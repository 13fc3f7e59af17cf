#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deeper {

namespace ui {
class OptionList;
}

// The captions choice of a settings screen: an option list of "Off" and "On" in
// the current language, showing the stored choice, that stores the player's
// choice at once.
class CaptionsSetting final : public Behaviour {
public:
    const char* typeName() const override { return "CaptionsSetting"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;
    void start() override;

    // Bound to the list's change: 0 off, anything else on.
    void Changed(int choice);

    Ref<ui::OptionList> list;
};

} // namespace deeper
