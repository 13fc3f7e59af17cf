/*
 * Routes pointer input to the handler components of scene objects. processInput turns a frame of
 * input into single inputs for process, which updates the pointer's record, finds what lies under
 * it, and passes the input to an open option list or to the enter, press, drag and release steps.
 * The record carries the press, the drag target and the entered objects from one input to the
 * next, while the selection and the last pressed object are shared by all pointers. Objects are
 * held through Ref and tested for null before use, since handlers run between the steps.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

namespace deeper::ui {

namespace {

// Handlers of type H on the object that may take events now.
template <class H>
std::vector<H*> handlersOn(SceneObject& object) {
    std::vector<H*> out;
    if (!object.activeInHierarchy()) return out;
    for (const auto& component : object.components()) {
        H* handler = dynamic_cast<H*>(component.get());
        if (!handler) continue;
        // A handler that is not a Behaviour has no enabled state to ask for, so an active object
        // is enough for it.
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        out.push_back(handler);
    }
    return out;
}

// The object itself or the nearest one above it with a handler of type H.
template <class H>
SceneObject* handlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent()) {
        if (!handlersOn<H>(*o).empty()) return o;
    }
    return nullptr;
}

// Each handler's failure is logged and ends only its own call.
template <class H, class F>
bool execute(SceneObject* object, const char* event, F call) {
    if (!object) return false;
    // The handlers are collected before the first call, so one that disables another does not stop
    // that other's call for this event.
    const std::vector<H*> handlers = handlersOn<H>(*object);
    const std::string where = std::string(event) + " on \"" + object->name + "\"";
    for (H* h : handlers) guarded(where, [&] { call(*h); });
    // True means a handler was there to call, even if its call failed.
    return !handlers.empty();
}

// Returns the object that took the event, or nullptr; press relies on this to know who owns the
// press.
template <class H, class F>
SceneObject* executeHierarchy(SceneObject* start, const char* event, F call) {
    SceneObject* target = handlerObject<H>(start);
    execute<H>(target, event, call);
    return target;
}

// Ordered from the innermost object to the root. A null top gives an empty chain, which is how a
// pointer comes to leave everything.
std::vector<Ref<SceneObject>> chainOf(SceneObject* top) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = top; o; o = o->parent()) chain.emplace_back(o);
    return chain;
}

bool contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
    return std::any_of(chain.begin(), chain.end(), [object](const Ref<SceneObject>& r) { return r.get() == object; });
}

} // namespace

EventSystem::PointerState& EventSystem::stateFor(const PointerInput& input) {
    auto [it, fresh] = pointers_.try_emplace(input.id);
    PointerState& state = it->second;
    // A new pointer starts at the input's own position, so its first delta is zero rather than a
    // jump from a default position.
    if (fresh) {
        state.data.pointerId = input.id;
        state.data.isTouch = input.touch;
        state.data.position = input.position;
    }
    state.data.delta = input.position - state.data.position;
    state.data.position = input.position;
    return state;
}

// Needs the position that stateFor has just stored. The first hit counts as the top element.
SceneObject* EventSystem::refreshHovered(Scene& scene, PointerState& state) {
    const std::vector<UiTree::Hit> hits = UiTree::raycast(scene, state.data.position);
    state.data.hovered = UiTree::hoveredObjects(hits);
    SceneObject* top = hits.empty() ? nullptr : hits.front().object;
    state.data.pointerEnter = Ref<SceneObject>(top);
    return top;
}

void EventSystem::process(Scene& scene, const PointerInput& input) {
    PointerState& state = stateFor(input);
    SceneObject* top = refreshHovered(scene, state);
    OptionList* list = OptionList::openList();
    if (list && &list->object().scene() != &scene) {
        list = nullptr; // open in another scene: it takes nothing here
    } else if (list && (!UiTree::isShown(list->object()) || !UiTree::takesInput(list->object()))) {
        // A list that is hidden or takes no input must not swallow events, so it is closed and
        // this same input carries on to the ordinary controls.
        list->close();
        list = nullptr;
    }
    switch (input.kind) {
    case PointerInput::Kind::Down:
        if (list) {
            // The mark stays until the pointer is released, even if the list closes on this press.
            // Without it the following moves and the release would reach the controls behind the
            // list.
            state.heldByList = true;
            list->popupPointerDown(input.position);
            return;
        }
        enterAndLeave(state, top);
        press(state, top);
        return;
    case PointerInput::Kind::Move:
        // While a list is open it gets the moves of all pointers. If it has closed, a pointer
        // still marked as held by it is ignored until release.
        if (state.heldByList || list) {
            if (list) list->popupPointerMove(input.position);
            return;
        }
        enterAndLeave(state, top);
        if (state.pressed) drag(state);
        return;
    case PointerInput::Kind::Up:
    case PointerInput::Kind::Cancel: {
        const bool cancelled = input.kind == PointerInput::Kind::Cancel;
        if (state.heldByList) {
            state.heldByList = false;
            if (list && !cancelled) list->popupPointerUp(input.position);
        } else if (state.pressed) {
            // A press made before a list opened is not marked as held by it, so it still gets its
            // release here and no control stays pressed.
            release(state, top, cancelled);
        }
        // A finger that lifts is gone: it leaves everything it was over.
        if (state.data.isTouch || cancelled) {
            // Exit handlers read the record, so it is erased only afterwards; state refers into
            // the map and must not be used past that point. A mouse released normally keeps its
            // record, and with it the click time and count.
            enterAndLeave(state, nullptr);
            pointers_.erase(input.id);
        }
        return;
    }
    case PointerInput::Kind::Scroll:
        executeHierarchy<ScrollHandler>(top, "scroll", [&](ScrollHandler& h) { h.onScroll(state.data, input.scroll); });
        return;
    }
}

void EventSystem::processInput(Scene& scene, const InputState& state) {
    using Kind = PointerInput::Kind;
    bool mouseHeld = false;
    for (const Pointer& p : state.pointers()) {
        const bool touch = !p.isMouse();
        mouseHeld = mouseHeld || p.isMouse();
        const bool ending = p.phase == Pointer::Phase::Ended || p.phase == Pointer::Phase::Canceled;
        // A finger that lands and lifts in one frame sends Down here and Up from the switch below.
        // One that was already down, moved and lifted sends Move, then Up.
        if (p.pressedThisFrame) {
            process(scene, PointerInput{Kind::Down, p.id, p.position, touch, Vec2(0.0f)});
        } else if (ending && p.delta != Vec2(0.0f)) {
            // Moved and lifted within one frame: the drag sees the last stretch.
            process(scene, PointerInput{Kind::Move, p.id, p.position, touch, Vec2(0.0f)});
        }
        switch (p.phase) {
        case Pointer::Phase::Moved:
            // A pointer pressed this frame has already sent this position with its Down.
            if (!p.pressedThisFrame) process(scene, PointerInput{Kind::Move, p.id, p.position, touch, Vec2(0.0f)});
            break;
        case Pointer::Phase::Ended:
            process(scene, PointerInput{Kind::Up, p.id, p.position, touch, Vec2(0.0f)});
            break;
        case Pointer::Phase::Canceled:
            process(scene, PointerInput{Kind::Cancel, p.id, p.position, touch, Vec2(0.0f)});
            break;
        // Nothing to send: Down depends on pressedThisFrame, not on the phase, and update looks
        // after pointers that stay still.
        case Pointer::Phase::Began:
        case Pointer::Phase::Stationary:
            break;
        }
    }
    // A mouse with no button down still hovers, once it has moved: a phone's
    // mouse position never does, and must not highlight what lies at (0, 0).
    const Vec2 mouse = state.mousePosition();
    // On the first call, and after a reset, hoverPosition_ is empty, so the position is only
    // recorded and no hover is sent.
    if (!mouseHeld && hoverPosition_ && *hoverPosition_ != mouse) {
        process(scene, PointerInput{Kind::Move, PointerEventData::kMousePointerId, mouse, false, Vec2(0.0f)});
    }
    // Recorded while a button is held too, so the frame after a release does not take the earlier
    // drag for a hover movement.
    hoverPosition_ = mouse;
    update(scene);
}

void EventSystem::update(Scene& scene) {
    for (auto& [id, state] : pointers_) {
        // A pointer held by a list keeps its entered objects unchanged until it is released.
        if (state.heldByList) continue;
        SceneObject* top = refreshHovered(scene, state);
        enterAndLeave(state, top);
    }
}

void EventSystem::reset() {
    pointers_.clear();
    hoverPosition_.reset();
    selected_ = Ref<SceneObject>();
    lastClicked_ = Ref<SceneObject>();
}

const PointerEventData* EventSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::setSelected(SceneObject* object) {
    SceneObject* old = selected_.get();
    if (old == object) return;
    // Stored before the handlers run, so a handler that asks for the selection already sees the
    // new object. Either object may be null, which execute ignores.
    selected_ = Ref<SceneObject>(object);
    execute<SelectHandler>(old, "deselect", [](SelectHandler& h) { h.onDeselect(); });
    execute<SelectHandler>(object, "select", [](SelectHandler& h) { h.onSelect(); });
}

// Only the difference between the old and new chains gets events. Moving from a label in button A
// to button B in the same panel exits the label and A and enters B; the panel hears nothing.
void EventSystem::enterAndLeave(PointerState& state, SceneObject* top) {
    std::vector<Ref<SceneObject>> chain = chainOf(top);
    // Leave from the innermost object outwards, then enter the new ones.
    for (const Ref<SceneObject>& old : state.entered) {
        SceneObject* o = old.get();
        if (o && !contains(chain, o)) {
            execute<PointerExitHandler>(o, "pointer exit", [&](PointerExitHandler& h) { h.onPointerExit(state.data); });
        }
    }
    // The chain runs from the inside out, so walking it backwards enters parents before their
    // children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* o = it->get();
        if (o && !contains(state.entered, o)) {
            execute<PointerEnterHandler>(o, "pointer enter",
                                         [&](PointerEnterHandler& h) { h.onPointerEnter(state.data); });
        }
    }
    // Replaced last, because both loops compare against the old chain.
    state.entered = std::move(chain);
}

void EventSystem::press(PointerState& state, SceneObject* top) {
    PointerEventData& e = state.data;
    e.pressPosition = e.position;
    e.delta = Vec2(0.0f);
    e.eligibleForClick = true;
    e.dragging = false;
    // Set before the potential-drag call below, whose handler gets this record by reference and
    // can clear the flag to start dragging without a threshold.
    e.useDragThreshold = true;
    state.pressed = true;

    // A press with no select handler at or above it passes nullptr, which clears the selection.
    setSelected(handlerObject<SelectHandler>(top));

    SceneObject* pressed =
        executeHierarchy<PointerDownHandler>(top, "pointer down", [&](PointerDownHandler& h) { h.onPointerDown(e); });
    // An object with only a click handler must still own the press, as release clicks nothing
    // without an owner.
    if (!pressed) pressed = handlerObject<PointerClickHandler>(top);

    const float now = Time::time();
    // Time is measured from press to press. With a limit of 0.3, presses on one object at 1.0, 1.2
    // and 1.4 seconds count 1, 2 and 3; the next at 1.8 starts again at 1.
    if (pressed && pressed == lastClicked_.get() && now - e.clickTime < multiClickTime) {
        ++e.clickCount;
    } else {
        e.clickCount = 1;
    }
    e.clickTime = now;
    lastClicked_ = Ref<SceneObject>(pressed);
    e.pointerPress = Ref<SceneObject>(pressed);

    // The drag target is fixed at the press and stays the same wherever the pointer goes. It may
    // differ from the object that took the press.
    SceneObject* dragTarget = handlerObject<DragHandler>(top);
    e.pointerDrag = Ref<SceneObject>(dragTarget);
    execute<InitializePotentialDragHandler>(dragTarget, "potential drag",
                                            [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(e); });
}

void EventSystem::drag(PointerState& state) {
    PointerEventData& e = state.data;
    SceneObject* dragTarget = e.pointerDrag.get();
    if (!dragTarget) return;
    if (!e.dragging) {
        // Straight distance from the press, not the length of the path: from (100, 100) to (106,
        // 108) is 10 pixels, just enough for the default threshold.
        const bool far = glm::length(e.position - e.pressPosition) >= dragThreshold;
        if (e.useDragThreshold && !far) return;
        e.dragging = true;
        execute<BeginDragHandler>(dragTarget, "begin drag", [&](BeginDragHandler& h) { h.onBeginDrag(e); });
        // A drag taken by another object ends the press: no click will follow.
        SceneObject* pressed = e.pointerPress.get();
        // Clearing the press here keeps release from sending a second pointer up. When the pressed
        // object is itself the drag target, its press stays and ends in release.
        if (pressed && pressed != dragTarget) {
            execute<PointerUpHandler>(pressed, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = Ref<SceneObject>();
        }
    }
    // The move that starts a drag sends both begin drag and this first drag.
    execute<DragHandler>(dragTarget, "drag", [&](DragHandler& h) { h.onDrag(e); });
}

// The order is pointer up, click, end drag. The record is cleared only after them, so the handlers
// can still see the press and whether a drag was under way.
void EventSystem::release(PointerState& state, SceneObject* top, bool cancelled) {
    PointerEventData& e = state.data;
    SceneObject* pressed = e.pointerPress.get();
    execute<PointerUpHandler>(pressed, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(e); });
    SceneObject* clickTarget = handlerObject<PointerClickHandler>(top);
    // Both sides are handler objects, not raw hits, so pressing a button's label and releasing
    // over its background is still a click on the button.
    if (!cancelled && pressed && pressed == clickTarget && e.eligibleForClick) {
        execute<PointerClickHandler>(pressed, "pointer click", [&](PointerClickHandler& h) { h.onPointerClick(e); });
    }
    if (e.dragging) {
        execute<EndDragHandler>(e.pointerDrag.get(), "end drag", [&](EndDragHandler& h) { h.onEndDrag(e); });
    }
    e.pointerPress = Ref<SceneObject>();
    e.pointerDrag = Ref<SceneObject>();
    e.dragging = false;
    e.eligibleForClick = false;
    state.pressed = false;
}

} // namespace deeper::ui
