#include "platform/ui/ScrollView.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/ui/PointerEventData.h"

#include <cmath>

namespace deeper::ui {

void ScrollView::visitFields(FieldVisitor& v) {
    field(v, "content", content);
    field(v, "viewport", viewport);
    field(v, "horizontal", horizontal);
    field(v, "vertical", vertical);
    field(v, "inertia", inertia);
    field(v, "decelerationRate", decelerationRate);
    field(v, "scrollSensitivity", scrollSensitivity);
}

Rect ScrollView::viewportRect() const {
    const RectTransform* view = viewport.get();
    return view ? view->rect() : RectTransform::rectOf(object());
}

// How far the content may move from where it is: its top edge not below the
// viewport's top, its bottom edge not above the viewport's bottom (and the
// same for left and right).
Vec2 ScrollView::clampedShift(Vec2 shift) const {
    const RectTransform* c = content.get();
    if (!c) return Vec2(0.0f);
    const Rect view = viewportRect();
    const Rect r = c->rect();
    Vec2 out = shift * axes();
    if (horizontal) {
        const float lo = view.max.x - r.max.x; // right edges meet
        const float hi = view.min.x - r.min.x; // left edges meet
        out.x = r.width() <= view.width() ? hi : std::clamp(out.x, lo, hi);
    }
    if (vertical) {
        const float lo = view.max.y - r.max.y; // top edges meet
        const float hi = view.min.y - r.min.y; // bottom edges meet
        out.y = r.height() <= view.height() ? lo : std::clamp(out.y, lo, hi);
    }
    return out;
}

void ScrollView::scrollBy(Vec2 amount) {
    RectTransform* c = content.get();
    if (!c) return;
    c->setAnchoredPosition(c->anchoredPosition() + clampedShift(amount));
}

void ScrollView::update() {
    if (!content) return;
    if (dragging_ || !inertia) {
        scrollBy(Vec2(0.0f)); // a content that changed size comes back inside
        return;
    }
    const float dt = Time::deltaTime();
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (glm::length(velocity_) < 1.0f) velocity_ = Vec2(0.0f);
    const Vec2 before = content->anchoredPosition();
    scrollBy(velocity_ * dt);
    // Gliding into an edge stops there.
    const Vec2 moved = content->anchoredPosition() - before;
    if (std::abs(moved.x) < std::abs(velocity_.x * dt) * 0.5f) velocity_.x = 0.0f;
    if (std::abs(moved.y) < std::abs(velocity_.y * dt) * 0.5f) velocity_.y = 0.0f;
}

void ScrollView::onBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = Vec2(0.0f);
    // From the press, so the page stays under the finger across the drag threshold.
    dragStartPointer_ = e.pressPosition;
    dragStartContent_ = content->anchoredPosition();
    lastPosition_ = dragStartContent_;
}

void ScrollView::onDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    const float scale = RectTransform::scaleOf(object());
    const Vec2 wanted = dragStartContent_ + (e.position - dragStartPointer_) / scale * axes();
    scrollBy(wanted - c->anchoredPosition());
    const float dt = Time::deltaTime();
    if (dt > 0.0f) {
        const Vec2 now = c->anchoredPosition();
        // Smoothed, so one uneven frame does not fling the page.
        velocity_ = velocity_ * 0.2f + (now - lastPosition_) / dt * 0.8f;
        lastPosition_ = now;
    }
}

void ScrollView::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::onScroll(PointerEventData&, Vec2 amount) {
    velocity_ = Vec2(0.0f);
    // Turning the wheel away shows what lies above.
    scrollBy(Vec2(amount.x, -amount.y) * scrollSensitivity);
}

} // namespace deeper::ui
