/*
 * Looks an object up among the hovered ones by address; null is never hovered.
 */
#include "platform/ui/PointerEventData.h"

#include <algorithm>

namespace deeper::ui {

bool PointerEventData::isHovered(const SceneObject* object) const {
    return object && std::find(hovered.begin(), hovered.end(), object) != hovered.end();
}

} // namespace deeper::ui
