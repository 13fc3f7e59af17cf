#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <vector>

namespace deeper {

namespace ui {
class Graphic;
class InputReceiver;
} // namespace ui

// What the menus collect from their scenes: every component of a kind under a
// panel, inactive ones too, as references that go empty when a part is destroyed.
template <class T>
std::vector<Ref<T>> refsUnder(const SceneObject& root) {
    std::vector<Ref<T>> refs;
    for (T* component : root.getComponentsInChildren<T>(true)) refs.emplace_back(component);
    return refs;
}

// Adds labels or images to the graphics of a fade group.
template <class T>
void appendGraphics(std::vector<Ref<ui::Graphic>>& to, const std::vector<Ref<T>>& from) {
    for (const Ref<T>& ref : from) to.emplace_back(ref.get());
}

// Lets a panel's input receiver take touches or not; a receiver the scene does not
// have is left alone.
void enableReceiver(const Ref<ui::InputReceiver>& receiver, bool on);

} // namespace deeper
