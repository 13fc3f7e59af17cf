#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deeper {

namespace ui {
class Image;
class Slider;
} // namespace ui

// The brightness setting with its calibration picture: a dark mark on black that
// should be barely visible. The interface is drawn after the brightness is applied
// to the 3D view, so the mark is given the same curve by hand and answers the
// slider exactly as the facility's shadows do.
class BrightnessCalibration : public Behaviour {
public:
    const char* typeName() const override { return "BrightnessCalibration"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;
    // Bound to the slider's change event: applies and stores the slider's value.
    void BrightnessChanged();

    // The mark's grey as drawn at brightness b: level^(1/b), as the final pass does.
    static float markGrey(float level, float b);

    Ref<ui::Slider> slider;   // minValue and maxValue are the setting's limits
    Ref<ui::Image> mark;      // the barely visible mark
    float markLevel = 0.035f; // the mark's grey before brightness, just above black

private:
    void showMark();
};

} // namespace deeper
