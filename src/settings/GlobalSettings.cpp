/*
 * Keeps the player's settings in statics that are filled from the preferences store and pushed to
 * the render pipeline. awake() binds the pipeline before anything else, because activePipeline()
 * throws while it is null. The change functions write to the store at once, whereas sensitivities
 * and render quality reach it only through Save(), which quitting also calls.
 */
#include "settings/GlobalSettings.h"

#include "platform/core/Errors.h"
#include "platform/prefs/Prefs.h"
#include "settings/PrefsKeys.h"

#include <algorithm>
#include <cmath>

namespace deeper {
namespace {

RenderPipelineSettings& activePipeline() {
    if (!GlobalSettings::pipeline) throw MissingReferenceError("GlobalSettings.pipeline is not set");
    return *GlobalSettings::pipeline;
}

// A damaged or hand-edited store must not turn the picture black or white.
float saneBrightness(float value) {
    // The finite test comes first because std::clamp would let NaN through. So 3.0 becomes 1.8,
    // 0.1 becomes 0.6, and NaN or infinity becomes 1.
    return std::isfinite(value) ? std::clamp(value, GlobalSettings::minBrightness, GlobalSettings::maxBrightness)
                                : 1.0f;
}

} // namespace

void GlobalSettings::visitFields(FieldVisitor& v) { field(v, "pipelineCc", pipelineCc); }

void GlobalSettings::awake() {
    pipeline = pipelineCc.shared();
    XSense = Prefs::GetFloat(prefsKeys::XSense, 120.0f);
    YSense = Prefs::GetFloat(prefsKeys::YSense, 100.0f);
    renderQuality = Prefs::GetFloat(prefsKeys::renderQuality, 0.5f);
    activePipeline().setRenderScale(renderQuality);
    // Going through the change function also writes the value back, so a first run stores the
    // default 2.
    changeSmoothingParameters(Prefs::GetInt(prefsKeys::MSAA, 2));
    brightness = saneBrightness(Prefs::GetFloat(prefsKeys::brightness, 1.0f));
    activePipeline().playerBrightness = brightness;
    captions = Prefs::GetInt(prefsKeys::captions, 0) != 0;
}

void GlobalSettings::onApplicationQuit() { Save(); }

int GlobalSettings::sampleCountFor(int32_t choice) {
    switch (choice) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return -1;
    }
}

void GlobalSettings::changeSmoothingParameters(int32_t smooth) {
    MSAA = smooth;
    // Zero is a real count (off), hence >= 0. A choice of 7 gives -1 and never touches the
    // pipeline.
    if (const int samples = sampleCountFor(smooth); samples >= 0) activePipeline().setMsaaSampleCount(samples);
    Prefs::SetInt(prefsKeys::MSAA, MSAA);
}

void GlobalSettings::changeBrightness(float value) {
    brightness = saneBrightness(value);
    activePipeline().playerBrightness = brightness;
    Prefs::SetFloat(prefsKeys::brightness, brightness);
}

void GlobalSettings::changeCaptions(bool on) {
    captions = on;
    Prefs::SetInt(prefsKeys::captions, on ? 1 : 0);
}

void GlobalSettings::Save() {
    Prefs::SetFloat(prefsKeys::XSense, XSense);
    Prefs::SetFloat(prefsKeys::YSense, YSense);
    Prefs::SetFloat(prefsKeys::renderQuality, renderQuality);
}

} // namespace deeper
