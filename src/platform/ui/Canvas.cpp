/*
 * Works out how a root canvas maps its units to the screen, from one screen size shared by all
 * canvases. Nothing is cached, so a new screen size or reference resolution counts at the next
 * call.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Fields.h"

#include <algorithm>
#include <cmath>

namespace deeper::ui {

void Canvas::visitFields(FieldVisitor& v) {
    field(v, "referenceResolution", referenceResolution);
    field(v, "matchWidthOrHeight", matchWidthOrHeight);
    field(v, "sortingOrder", sortingOrder);
}

void Canvas::visitOperations(OperationVisitor& v) {
    v.operationBool("SetEnabled", [this](bool on) { setEnabled(on); });
}

bool Canvas::isRoot() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return false;
    }
    return true;
}

// The factor is a geometric blend of the two ratios. A 3840x1080 screen with a 1920x1080 reference
// and match 0.5 gives logs 1 and 0, so 2^0.5, about 1.41.
float Canvas::scaleFactor() const {
    const Vec2 screen = screenSize_;
    // A size of zero or less has no usable ratio or logarithm; 1 also keeps canvasSize from
    // dividing by zero.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::canvasSize() const { return screenSize_ / scaleFactor(); }

} // namespace deeper::ui
