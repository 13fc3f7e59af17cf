#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

#include <cstdint>

namespace deeper {

// Puts one general text (group 0) of the current language into the label on its own
// object, on its first frame. Fixed captions of every scene use it.
class TextIdentificator : public Behaviour {
public:
    TextIdentificator() = default;

    const char* typeName() const override { return "TextIdentificator"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    int32_t idOfText = 0; // which general text to show

    Ref<ui::Label> textScr; // the label on the same object, found on the first frame
};

} // namespace deeper
