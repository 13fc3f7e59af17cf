/*
 * Works out element rectangles by recursing up the parents on every call, so a changed anchor,
 * offset or parent counts at once. The offsets are the stored state: position and size are read
 * from them and written back through the pivot. Results are in canvas units until screenRectOf
 * multiplies them by the root canvas's scale.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace deeper::ui {

void RectTransform::visitFields(FieldVisitor& v) {
    field(v, "anchorMin", anchorMin);
    field(v, "anchorMax", anchorMax);
    field(v, "offsetMin", offsetMin);
    field(v, "offsetMax", offsetMax);
    field(v, "pivot", pivot);
}

Vec2 RectTransform::sizeDelta() const { return offsetMax - offsetMin; }

// With offsets -50 and 50 and pivot 0.5 this is -50 + 100 * 0.5 = 0.
Vec2 RectTransform::anchoredPosition() const { return offsetMin + sizeDelta() * pivot; }

void RectTransform::setAnchoredPosition(Vec2 position) {
    const Vec2 shift = position - anchoredPosition();
    offsetMin += shift;
    offsetMax += shift;
}

void RectTransform::setSizeDelta(Vec2 size) {
    // Read before the offsets change, since it is derived from them; the pivot point then stays
    // put while the size grows around it.
    const Vec2 position = anchoredPosition();
    offsetMin = position - size * pivot;
    offsetMax = position + size * (Vec2(1.0f) - pivot);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::setOffsets(Vec2 min, Vec2 max) {
    offsetMin = min;
    offsetMax = max;
}

void RectTransform::setSize(Vec2 size) {
    // The size beyond the anchors' span is what makes the requested size.
    const Rect parent = object().parent() ? rectOf(*object().parent()) : Rect{};
    // Anchors 0 and 1 in a parent 300 wide span 300, so a requested width of 200 leaves a size
    // delta of -100.
    const Vec2 span = (anchorMax - anchorMin) * parent.size();
    setSizeDelta(size - span);
}

void RectTransform::setParentKeepingPlacement(Transform* parent) {
    // Taken before the parent changes, because rect() follows the current parent.
    const Rect before = rect();
    object().transform().setParent(parent, false);
    const Rect parentRect = parent ? rectOf(parent->object()) : Rect{};
    const Vec2 lowerAnchor = parentRect.min + anchorMin * parentRect.size();
    const Vec2 upperAnchor = parentRect.min + anchorMax * parentRect.size();
    offsetMin = before.min - lowerAnchor;
    offsetMax = before.max - upperAnchor;
}

Canvas* RectTransform::rootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // No early exit: a canvas higher up overwrites a nested one, so the outermost wins.
        if (Canvas* c = o->getComponent<Canvas>()) root = c;
    }
    return root;
}

float RectTransform::scaleOf(const SceneObject& object) {
    const Canvas* root = rootCanvasOf(object);
    return root ? root->scaleFactor() : 1.0f;
}

Rect RectTransform::rectOf(const SceneObject& object) {
    const Canvas* canvas = object.getComponent<Canvas>();
    const SceneObject* parent = object.parent();
    // A root canvas ends the recursion and ignores its own RectTransform; a nested canvas is laid
    // out like any other element.
    if (canvas && canvas->isRoot()) return Rect{Vec2(0.0f), canvas->canvasSize()};
    if (!parent) return Rect{Vec2(0.0f), Canvas::screenSize()};
    const Rect p = rectOf(*parent);
    const RectTransform* rt = object.getComponent<RectTransform>();
    return rt ? rt->layoutIn(p) : p;
}

Rect RectTransform::screenRectOf(const SceneObject& object) { return rectOf(object).scaled(scaleOf(object)); }

} // namespace deeper::ui
