/*
 * Shows the stored sensitivities, render scale and anti-aliasing choice on four controls and
 * writes changes back to GlobalSettings. start fills the controls without raising events; after
 * that SliderChange serves all four and tells which one moved by comparing each with its prev
 * field.
 */
#include "menus/MainSettings.h"

#include "menus/SceneLoader.h"
#include "platform/core/Fields.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/Slider.h"
#include "settings/GlobalSettings.h"

namespace deeper {

void MainSettings::visitFields(FieldVisitor& v) {
    field(v, "XAxisSlider", XAxisSlider);
    field(v, "YAxisSlider", YAxisSlider);
    field(v, "QualitySlider", QualitySlider);
    field(v, "MSAA", MSAA);
}

void MainSettings::visitOperations(OperationVisitor& v) {
    v.operation("SliderChange", [this] { SliderChange(); });
    v.operation("ChangeLanguage", [this] { ChangeLanguage(); });
}

void MainSettings::start() {
    // Showing the stored values must not count as the player moving the controls.
    XAxisSlider->setValueWithoutNotify(GlobalSettings::XSense / GlobalSettings::maxXSense);
    YAxisSlider->setValueWithoutNotify(GlobalSettings::YSense / GlobalSettings::maxYSense);
    QualitySlider->setValueWithoutNotify(GlobalSettings::renderQuality);
    MSAA->setValueWithoutNotify(GlobalSettings::MSAA);
}

void MainSettings::SliderChange() {
    // The comparison can be exact because prevXSens is a copy of a value the slider itself
    // reported. It holds the share, not the scaled sensitivity: a share of 0.5 with a maximum of 6
    // would store 3.
    if (const float x = XAxisSlider->value(); x != prevXSens) {
        prevXSens = x;
        GlobalSettings::XSense = x * GlobalSettings::maxXSense;
    }
    if (const float y = YAxisSlider->value(); y != prevYSens) {
        prevYSens = y;
        GlobalSettings::YSense = y * GlobalSettings::maxYSense;
    }
    if (const float q = QualitySlider->value(); q != prevQuality) {
        prevQuality = q;
        GlobalSettings::renderQuality = q;
    }
    if (const int32_t choice = MSAA->value(); choice != prevMSAA) {
        prevMSAA = choice;
        GlobalSettings::changeSmoothingParameters(choice);
    }
}

// Forced, so the change skips the loading screen.
void MainSettings::ChangeLanguage() { SceneLoader::LoadScene(SceneLoader::kFirstRunScene, true); }

} // namespace deeper
