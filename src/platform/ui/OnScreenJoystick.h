#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace deeper::ui {

struct PointerEventData;

// A thumb stick drawn on the touch screen. It does not listen to pointers by
// itself: whoever routes touches forwards the down, up and drag events of the
// finger that holds it. It follows one pointer at a time and ignores events of
// any other until that one lifts. Horizontal and vertical read −1..1: zero
// inside the dead zone, growing from there to full at the rim of the
// background. The handle follows the finger up to handleRange radii from where
// it rests, and goes back there when the finger lifts.
class OnScreenJoystick : public Behaviour {
public:
    OnScreenJoystick() = default;

    const char* typeName() const override { return "OnScreenJoystick"; }
    void visitFields(FieldVisitor& v) override;

    Ref<RectTransform> handle;
    Ref<RectTransform> background; // this object's rectangle when not set
    float deadZone = 0.1f;         // fraction of the radius
    float handleRange = 1.0f;      // how far the handle travels, in radii

    void pointerDown(const PointerEventData& e);
    void pointerUp(const PointerEventData& e);
    void drag(const PointerEventData& e);

    float horizontal() const { return value_.x; }
    float vertical() const { return value_.y; }
    Vec2 direction() const { return value_; }
    bool held() const { return pointerId_ != kFree; }
    int pointerId() const { return pointerId_; }

    void onDisable() override;

private:
    static constexpr int kFree = -1000;
    void follow(Vec2 screenPoint);
    void release();

    int pointerId_ = kFree;
    Vec2 value_{0.0f};
    Vec2 handleRest_{0.0f}; // the handle's place when the press began
};

} // namespace deeper::ui
