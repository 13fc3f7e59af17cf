#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace deeper {
class SceneObject;
class Transform;
} // namespace deeper

namespace deeper::ui {

class Canvas;

// The rectangle of an interface element, laid out inside its parent's rectangle.
// The anchors pick a sub-rectangle of the parent (0..1 on each axis); the
// lower-left and upper-right offsets, in canvas units, move its corners from
// there. Anchors equal on an axis give a fixed size; apart they stretch.
// An element without a RectTransform fills its parent.
class RectTransform final : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }
    void visitFields(FieldVisitor& v) override;

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 offsetMin{-50.0f}; // lower-left corner from the lower-left anchor
    Vec2 offsetMax{50.0f};  // upper-right corner from the upper-right anchor
    Vec2 pivot{0.5f};       // the point anchoredPosition places and sizes grow around

    // The pivot's place relative to the anchors, and the size beyond the anchors'
    // span; both derived from the offsets.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    Vec2 sizeDelta() const;
    void setSizeDelta(Vec2 size);
    void setAnchors(Vec2 min, Vec2 max);
    void setOffsets(Vec2 min, Vec2 max);
    // Fixed size around the pivot (anchors are kept).
    void setSize(Vec2 size);

    // This element's rectangle inside a parent rectangle (both in canvas units).
    Rect layoutIn(const Rect& parent) const {
        return Rect{parent.min + anchorMin * parent.size() + offsetMin,
                    parent.min + anchorMax * parent.size() + offsetMax};
    }
    // The rectangle in canvas units, origin at the canvas's lower-left corner.
    Rect rect() const { return rectOf(object()); }
    // The rectangle in screen pixels.
    Rect screenRect() const { return screenRectOf(object()); }

    // Moves the element under another parent and rewrites the offsets so that it
    // stays where it is on screen.
    void setParentKeepingPlacement(Transform* parent);

    // Layout of any object under a canvas, with or without a RectTransform.
    static Rect rectOf(const SceneObject& object);
    static Rect screenRectOf(const SceneObject& object);
    // Canvas units to screen pixels for this object (the root canvas's scale).
    static float scaleOf(const SceneObject& object);
    // The root canvas above (or on) the object, or nullptr.
    static Canvas* rootCanvasOf(const SceneObject& object);
};

} // namespace deeper::ui
