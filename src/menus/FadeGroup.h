#pragma once

#include "platform/core/Ref.h"

#include <vector>

namespace deeper {

namespace ui {
class Button;
class Graphic;
} // namespace ui

// A group of buttons, labels and images that the menus fade together. Only the
// alpha of their colours changes, so a panel fades back to exactly the colours its
// scene gave it. Elements destroyed since they were collected are skipped.
struct FadeGroup {
    std::vector<Ref<ui::Button>> buttons;
    std::vector<Ref<ui::Graphic>> graphics;

    // Buttons: the normal and the selected colour take the red, green and blue of
    // the normal colour and alpha a; the other state colours stay. Labels and
    // images: the colour takes alpha a.
    void setAlpha(float a) const;
    FadeGroup& add(const FadeGroup& other);

    template <class T>
    static std::vector<Ref<ui::Graphic>> graphicsOf(const std::vector<T*>& list) {
        return std::vector<Ref<ui::Graphic>>(list.begin(), list.end());
    }
};

// The quadratic ease in and out of menu motions: 2p² up to one half, then
// 1 − 2(1 − p)².
float menuEaseInOut(float p);

} // namespace deeper
