#pragma once

#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {
class SceneObject;
}

namespace deeper::ui {

// What a pointer handler is told. One record lives per pointer (the mouse, each
// finger) for as long as the pointer is known, so a handler sees the same press
// position and targets from down to up.
struct PointerEventData {
    int pointerId = 0; // the mouse is kMousePointerId; fingers keep their own ids
    bool isTouch = false;
    Vec2 position{0.0f};      // screen pixels, (0, 0) at the lower-left corner
    Vec2 delta{0.0f};         // movement since the last event of this pointer
    Vec2 pressPosition{0.0f}; // where the current press began
    // Every object under the pointer, top first: the elements hit, then the
    // objects that contain them. Valid during the handler call.
    std::vector<SceneObject*> hovered;

    Ref<SceneObject> pointerEnter; // the top element under the pointer
    Ref<SceneObject> pointerPress; // the object that took the press
    Ref<SceneObject> pointerDrag;  // the object that takes drags of this press
    bool dragging = false;
    bool eligibleForClick = false;
    // Handlers of the potential-drag call may clear this to follow a drag from
    // the first pixel (sliders) instead of after the drag threshold.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;

    static constexpr int kMousePointerId = -1;

    bool isHovered(const SceneObject* object) const;
};

} // namespace deeper::ui
