#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace deeper::ui {

// Scrolls a content rectangle inside a viewport by dragging (with a glide after
// the finger lifts) or by the mouse wheel. The content never leaves the
// viewport's edges: content shorter than the viewport rests at its top (and
// left). Put a RectMask on the viewport to clip what lies outside it.
class ScrollView : public Behaviour,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    ScrollView() = default;

    const char* typeName() const override { return "ScrollView"; }
    void visitFields(FieldVisitor& v) override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // this object when not set
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // speed left after one second of gliding
    float scrollSensitivity = 40.0f; // canvas units per wheel line

    Vec2 velocity() const { return velocity_; }
    // Moves the content by canvas units, kept inside the limits.
    void scrollBy(Vec2 amount);

    void update() override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void onScroll(PointerEventData& e, Vec2 amount) override;

private:
    Rect viewportRect() const;
    Vec2 clampedShift(Vec2 shift) const;
    Vec2 axes() const { return Vec2(horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f); }

    bool dragging_ = false;
    Vec2 dragStartPointer_{0.0f};
    Vec2 dragStartContent_{0.0f};
    Vec2 velocity_{0.0f};
    Vec2 lastPosition_{0.0f};
};

} // namespace deeper::ui
