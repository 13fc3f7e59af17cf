#pragma once

#include "platform/input/KeyCode.h"
#include "platform/input/SdlInput.h"

namespace deeper {

// A game controller plays as the keyboard does: each button presses the key
// of the same action, so the player, the use button and the menus need no
// second set of controls. The left stick walks and the right stick looks
// (the input host does those); the right trigger runs.
//
//   A use (E, held to pull)      B throw (G)        X lighter (F)
//   Y activate the item (Q)      D-pad down hide (M)
//   shoulders: previous / next item (a wheel notch)  Start pause (Esc)
class GamepadBindings {
public:
    static SdlInput::PadBindings buttons();
    static constexpr KeyCode kRunKey = KeyCode::LeftShift;
    // Installs both on the backend.
    static void apply(SdlInput& input);
};

} // namespace deeper
