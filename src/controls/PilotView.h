#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

class testPlayer;

// What the autopilot sees of itself at the start of a frame: where it stands,
// where its eye is and which way it looks, as a person at the screen knows it.
struct PilotView {
    testPlayer* player = nullptr;
    Vec3 position{0.0f}; // the body
    Vec3 eye{0.0f};
    float yaw = 0.0f;   // degrees; 0 looks along +z, positive turns towards +x
    float pitch = 0.0f; // degrees; positive looks down
    float time = 0.0f;  // seconds of game time
    // How tired the body feels: running wears stamina down and fatigue up.
    float stamina = 0.0f;
    float fatigue = 0.0f;
    bool canRun = true;
    // How brightly the player stands lit (0 in the dark), as the screen shows it.
    float lit = 0.0f;
};

// Degrees into -180..180.
inline float wrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

} // namespace deeper
