#pragma once

#include "platform/input/KeyCode.h"

#include <vector>

namespace deeper {

// What the autopilot does with the keyboard and mouse in one frame, in the
// terms a person thinks in: which keys are held, which are tapped, and how far
// the view should turn. The autopilot turns this into the input events a
// keyboard and a mouse would send.
struct PilotControls {
    bool forward = false;      // W
    bool back = false;         // S
    bool left = false;         // A
    bool right = false;        // D
    bool run = false;          // Left Shift
    bool use = false;          // E held
    std::vector<KeyCode> taps; // pressed and let go within the frame
    float turn = 0.0f;         // degrees of yaw wanted this frame, positive to the right
    float pitch = 0.0f;        // degrees of pitch wanted this frame, positive looks down
};

} // namespace deeper
