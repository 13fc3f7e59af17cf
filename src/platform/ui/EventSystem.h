#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerInput.h"

#include <map>
#include <optional>
#include <vector>

namespace deeper {
class InputState;
class Scene;
class SceneObject;
} // namespace deeper

namespace deeper::ui {

// Turns pointer input into events on the interface of a scene. Each pointer is
// tracked on its own, so several fingers press, drag and release different
// controls at once and every event carries its pointer's id.
//
// Per pointer: entering and leaving follow the top element under it (a finger
// lifting leaves everything); a press goes to the top element or the nearest
// object above it with a down handler (else a click handler); the release goes
// to the object that took the press, and a click follows when the pointer is
// still over it and no drag began; a drag begins once the pointer has moved
// dragThreshold pixels from the press (at once for handlers that ask) and goes
// to the nearest object with a drag handler.
class EventSystem {
public:
    void process(Scene& scene, const PointerInput& input);
    // One frame of the input layer: every finger and the mouse (held or
    // hovering) turned into pointer inputs in order, then update. A tap that
    // went down and up within the frame still presses and releases.
    void processInput(Scene& scene, const InputState& state);
    // Once a frame: what lies under a pointer that did not move can change (a
    // panel appears), so entering and leaving are brought up to date.
    void update(Scene& scene);
    // Forgets every pointer (a scene change), leaving what they had entered.
    void reset();

    SceneObject* selected() const { return selected_.get(); }
    void setSelected(SceneObject* object);
    // The record of a pointer the system knows, or nullptr.
    const PointerEventData* pointer(int id) const;

    float dragThreshold = 10.0f; // screen pixels
    float multiClickTime = 0.3f; // seconds between clicks that count together

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<SceneObject>> entered; // the top element and its ancestors
        bool pressed = false;
        bool heldByList = false; // pressed while an option list was open
    };

    PointerState& stateFor(const PointerInput& input);
    SceneObject* refreshHovered(Scene& scene, PointerState& state);
    void enterAndLeave(PointerState& state, SceneObject* top);
    void press(PointerState& state, SceneObject* top);
    void release(PointerState& state, SceneObject* top, bool cancelled);
    void drag(PointerState& state);

    std::map<int, PointerState> pointers_;
    std::optional<Vec2> hoverPosition_; // where the free mouse was last seen
    Ref<SceneObject> selected_;
    Ref<SceneObject> lastClicked_;
};

} // namespace deeper::ui
