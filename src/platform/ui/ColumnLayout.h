#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper::ui {

// A column of rows (a menu's buttons) that closes up when a row is switched off:
// the rows' places are where the data puts them, and the rows shown take those
// places in order, so a hidden row leaves no gap and the rows under it move up.
// Only children with a RectTransform are rows; their vertical offsets are
// rewritten, their anchors and horizontal offsets kept.
class ColumnLayout final : public Behaviour {
public:
    const char* typeName() const override { return "ColumnLayout"; }

    void awake() override;
    void update() override;
    // Places the rows shown now; update does it whenever a row shows or hides.
    void arrange();

private:
    struct Place {
        float bottom = 0.0f; // offsetMin.y
        float top = 0.0f;    // offsetMax.y
    };
    std::vector<Place> places_;
    std::vector<bool> shown_; // which rows were shown when last arranged
};

} // namespace deeper::ui
