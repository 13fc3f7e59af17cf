#pragma once

#include "platform/math/MathTypes.h"

namespace deeper::ui {

// One change of one pointer, as the input layer reports it: the mouse (id
// PointerEventData::kMousePointerId, primary button) or a finger (its own id).
// Positions are screen pixels with (0, 0) at the lower-left corner.
struct PointerInput {
    enum class Kind { Down, Move, Up, Cancel, Scroll };
    Kind kind = Kind::Move;
    int id = 0;
    Vec2 position{0.0f};
    bool touch = false;
    Vec2 scroll{0.0f}; // for Scroll: wheel lines, y up is away from the player
};

} // namespace deeper::ui
