#include "settings/GlobalSettings.h"

#include "platform/core/Errors.h"
#include "platform/prefs/Prefs.h"
#include "settings/PrefsKeys.h"

namespace deeper {
namespace {

RenderPipelineSettings& activePipeline() {
    if (!GlobalSettings::pipeline) throw MissingReferenceError("GlobalSettings.pipeline is not set");
    return *GlobalSettings::pipeline;
}

} // namespace

void GlobalSettings::visitFields(FieldVisitor& v) { field(v, "pipelineCc", pipelineCc); }

void GlobalSettings::awake() {
    pipeline = pipelineCc.shared();
    XSense = Prefs::GetFloat(prefsKeys::XSense, 120.0f);
    YSense = Prefs::GetFloat(prefsKeys::YSense, 100.0f);
    renderQuality = Prefs::GetFloat(prefsKeys::renderQuality, 0.5f);
    activePipeline().setRenderScale(renderQuality);
    changeSmoothingParameters(Prefs::GetInt(prefsKeys::MSAA, 2));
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
    if (const int samples = sampleCountFor(smooth); samples >= 0) activePipeline().setMsaaSampleCount(samples);
    Prefs::SetInt(prefsKeys::MSAA, MSAA);
}

void GlobalSettings::Save() {
    Prefs::SetFloat(prefsKeys::XSense, XSense);
    Prefs::SetFloat(prefsKeys::YSense, YSense);
    Prefs::SetFloat(prefsKeys::renderQuality, renderQuality);
}

} // namespace deeper
