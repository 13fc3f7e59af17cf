#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace deeper {

namespace ui {
class OptionList;
class Slider;
} // namespace ui

// The settings screen of the main menu (and the settings page of the first-run
// setup): two sensitivity sliders, a render-scale slider and the anti-aliasing
// list, written into the shared settings. Every change event checks every control
// against the value it last applied, so only what moved is applied. The render
// scale chosen here takes effect when the next scene's settings are created; the
// anti-aliasing choice applies and is stored at once.
class MainSettings : public Behaviour {
public:
    const char* typeName() const override { return "MainSettings"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;

    void SliderChange();
    // Back to the first-run setup, which opens on its language page.
    void ChangeLanguage();

    Ref<ui::Slider> XAxisSlider;
    Ref<ui::Slider> YAxisSlider;
    Ref<ui::Slider> QualitySlider;
    Ref<ui::OptionList> MSAA;
    float prevXSens = 0.0f;
    float prevYSens = 0.0f;
    float prevQuality = 0.0f;
    int32_t prevMSAA = 0;
};

} // namespace deeper
