#pragma once

#include "platform/core/Behaviour.h"

namespace deeper::ui {

// The root of an interface drawn over the 3D view. A canvas with no canvas above
// it covers the whole screen and scales its canvas units so that the reference
// resolution fills the screen: matchWidthOrHeight 0 follows the width, 1 the
// height, values between blend the two (in log space, so 0.5 treats a screen
// twice as wide and half as tall as the reference as unscaled). A canvas inside
// another lays out like any element and, like a panel, hides its subtree from
// drawing and pointers while disabled.
class Canvas : public Behaviour {
public:
    const char* typeName() const override { return "Canvas"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    int32_t sortingOrder = 0; // root canvases draw in this order, low first

    bool isRoot() const;
    // Canvas units to pixels for the current screen.
    float scaleFactor() const;
    // The canvas's own rectangle, in canvas units.
    Vec2 canvasSize() const;

    // The screen every root canvas covers, in pixels; the host sets it each frame.
    static void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    static Vec2 screenSize() { return screenSize_; }

private:
    static inline Vec2 screenSize_{1920.0f, 1080.0f};
};

} // namespace deeper::ui
