#pragma once

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

#include <optional>
#include <vector>

namespace deeper {

// One frame of input as a backend wrote it, kept as what changed: a recording
// stores these and a replay writes them back, so the state the game reads after
// the poll is the same value for value. Empty parts did not change this frame.
struct InputFrame {
    struct KeyStep {
        KeyCode key = KeyCode::None;
        bool down = false;
        bool operator==(const KeyStep&) const = default;
    };
    float deltaTime = 0.0f;    // the frame's length, which also moves the axes
    std::vector<KeyStep> keys; // per key in the order that gives this frame's presses and releases
    std::optional<Vec2> mouseDelta;
    std::optional<Vec2> mousePosition;
    std::optional<float> scroll;
    std::optional<Vec2> leftStick;
    std::optional<Vec2> rightStick;
    std::optional<IVec2> screenSize;
    std::optional<std::vector<Pointer>> pointers; // the whole list, when any pointer changed
    std::optional<IVec2> viewSize;                // the picture the interface lays out for, when it changed

    // A frame that only passes time.
    bool empty() const {
        return keys.empty() && !mouseDelta && !mousePosition && !scroll && !leftStick && !rightStick && !screenSize &&
               !pointers && !viewSize;
    }
};

bool samePointer(const Pointer& a, const Pointer& b);

} // namespace deeper
