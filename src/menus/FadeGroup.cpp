/*
 * Gives a mixed set of buttons and graphics one alpha, joins such sets, and supplies the easing
 * curve for menu motions.
 */
#include "menus/FadeGroup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace deeper {

void FadeGroup::setAlpha(float a) const {
    for (const Ref<ui::Button>& ref : buttons) {
        ui::Button* button = ref.get();
        if (!button) continue;
        Color c = button->colors.normalColor;
        c.a = a;
        button->colors.normalColor = c;
        button->colors.selectedColor = c;
    }
    for (const Ref<ui::Graphic>& ref : graphics) {
        if (ui::Graphic* graphic = ref.get()) graphic->setAlpha(a);
    }
}

FadeGroup& FadeGroup::add(const FadeGroup& other) {
    buttons.insert(buttons.end(), other.buttons.begin(), other.buttons.end());
    graphics.insert(graphics.end(), other.graphics.begin(), other.graphics.end());
    return *this;
}

// At 0.25 the first branch gives 0.125 and at 0.75 the second gives 0.875; both give 0.5 at one
// half, so the curve has no jump.
float menuEaseInOut(float p) { return p <= 0.5f ? 2.0f * p * p : 1.0f - 2.0f * (1.0f - p) * (1.0f - p); }

} // namespace deeper
