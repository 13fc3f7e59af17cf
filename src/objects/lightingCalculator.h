#pragma once

#include "objects/throwable.h"

#include <string>

namespace deeper {

class TextMesh;

// The light meter: its display shows how brightly the player is lit, the raw
// value the monsters' sight starts from, truncated to two decimals.
class lightingCalculator : public throwable {
public:
    const char* typeName() const override { return "lightingCalculator"; }
    void visitFields(FieldVisitor& v) override;

    // Nothing to prepare: the display works from the first frame.
    void Init() {}
    // Writes the value; never has anything to activate.
    bool updtFunc();
    // 0.3789 reads "0.37": truncated, never rounded up, no trailing zeros.
    static std::string reading(float rawLighting);

    Ref<TextMesh> disp; // scene data: the number display
};

} // namespace deeper
