/*
 * Links the brightness slider to the global setting and redraws the calibration mark to match.
 * Both start and BrightnessChanged finish in showMark, which reads the stored setting and not the
 * slider.
 */
#include "menus/BrightnessCalibration.h"

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace deeper {

void BrightnessCalibration::visitFields(FieldVisitor& v) {
    field(v, "slider", slider);
    field(v, "mark", mark);
    field(v, "markLevel", markLevel);
}

void BrightnessCalibration::visitOperations(OperationVisitor& v) {
    v.operation("BrightnessChanged", [this] { BrightnessChanged(); });
}

void BrightnessCalibration::start() {
    slider->minValue = GlobalSettings::minBrightness;
    slider->maxValue = GlobalSettings::maxBrightness;
    // Set without notifying, so that opening the menu does not run BrightnessChanged.
    slider->setValueWithoutNotify(GlobalSettings::brightness);
    showMark();
}

void BrightnessCalibration::BrightnessChanged() {
    // Applied first, because showMark takes its brightness from GlobalSettings.
    GlobalSettings::changeBrightness(slider->value());
    showMark();
}

// At b = 1 the level is unchanged; a level of 0.04 at b = 2 becomes 0.2.
float BrightnessCalibration::markGrey(float level, float b) { return std::pow(level, 1.0f / b); }

void BrightnessCalibration::showMark() {
    const float grey = markGrey(markLevel, GlobalSettings::brightness);
    ui::Image& image = *mark;
    // The menus fade the picture by its alpha, which is left as it is.
    image.color = Color(grey, grey, grey, image.color.a);
}

} // namespace deeper
