/*
 * Offers a graphic's colour, pointer flag and material as fields and its enabled state as an
 * operation. Its rectangles are asked of RectTransform at each call, so no copy here can go stale.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"

namespace deeper::ui {

void Graphic::visitFields(FieldVisitor& v) {
    field(v, "color", color);
    field(v, "raycastTarget", raycastTarget);
    field(v, "material", material);
}

void Graphic::visitOperations(OperationVisitor& v) {
    v.operationBool("SetEnabled", [this](bool on) { setEnabled(on); });
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }
Rect Graphic::rect() const { return RectTransform::rectOf(object()); }
Rect Graphic::screenRect() const { return RectTransform::screenRectOf(object()); }

} // namespace deeper::ui
