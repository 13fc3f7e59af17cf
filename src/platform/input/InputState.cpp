/*
 * Collects input events into the state of one frame. beginFrame clears what belongs to the old
 * frame, the write calls then add to it, and the readers see the sum. Held keys, mouse position,
 * sticks and screen size carry over until written again.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace deeper {
namespace {

bool inRange(KeyCode key) {
    const int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeLimit;
}

} // namespace

bool InputState::test(const std::bitset<kKeyCodeLimit>& bits, KeyCode key) {
    return inRange(key) && bits.test(static_cast<size_t>(key));
}

void InputState::beginFrame() {
    pressed_.reset();
    released_.reset();
    mouseDelta_ = Vec2(0.0f);
    scroll_ = 0.0f;
    // A pointer that ended stays listed until the next frame starts, so the game has one frame to
    // see it end.
    std::erase_if(pointers_, [](const Pointer& p) {
        return p.phase == Pointer::Phase::Ended || p.phase == Pointer::Phase::Canceled;
    });
    for (Pointer& p : pointers_) {
        p.phase = Pointer::Phase::Stationary;
        p.delta = Vec2(0.0f);
        p.pressedThisFrame = false;
    }
}

void InputState::keyDown(KeyCode key) {
    if (!inRange(key)) return;
    const auto bit = static_cast<size_t>(key);
    // Only a change from up to down counts as a press, so repeated downs of a held key add none.
    if (!held_.test(bit)) pressed_.set(bit);
    held_.set(bit);
}

void InputState::keyUp(KeyCode key) {
    if (!inRange(key)) return;
    const auto bit = static_cast<size_t>(key);
    if (held_.test(bit)) released_.set(bit);
    held_.reset(bit);
}

void InputState::releaseAllKeys() {
    // Must come before the reset, so every key let go here also reports a release. Pointers are
    // left alone.
    released_ |= held_;
    held_.reset();
    sticks_[0] = sticks_[1] = Vec2(0.0f);
}

Pointer* InputState::findPointer(int id) {
    for (Pointer& p : pointers_) {
        // Skipping finished pointers lets an id go down again in the frame it ended; the list then
        // holds both entries.
        if (p.id == id && p.phase != Pointer::Phase::Ended && p.phase != Pointer::Phase::Canceled) return &p;
    }
    return nullptr;
}

const Pointer* InputState::pointer(int id) const { return const_cast<InputState*>(this)->findPointer(id); }

void InputState::pointerDown(int id, Vec2 position) {
    if (Pointer* existing = findPointer(id)) {
        // A second down without an up (a lost event): treat it as a move.
        pointerMove(existing->id, position);
        return;
    }
    pointers_.push_back({id, position, Vec2(0.0f), Pointer::Phase::Began, true});
}

void InputState::pointerMove(int id, Vec2 position) {
    Pointer* p = findPointer(id);
    if (!p) return;
    // Steps add up over the frame: x going 10, 14, 11 gives +4 and -3, a delta of 1.
    p->delta += position - p->position;
    p->position = position;
    // Began outlasts a move, so a new touch that moves at once is still seen as new.
    if (p->phase != Pointer::Phase::Began) p->phase = Pointer::Phase::Moved;
}

void InputState::pointerUp(int id, Vec2 position, bool canceled) {
    Pointer* p = findPointer(id);
    if (!p) return;
    p->delta += position - p->position;
    p->position = position;
    p->phase = canceled ? Pointer::Phase::Canceled : Pointer::Phase::Ended;
}

} // namespace deeper
