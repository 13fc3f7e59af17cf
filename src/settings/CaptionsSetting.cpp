#include "settings/CaptionsSetting.h"

#include "platform/core/Fields.h"
#include "platform/ui/OptionList.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

#include <exception>
#include <string>

namespace deeper {

namespace {

constexpr int32_t kOffText = 17;
constexpr int32_t kOnText = 53;

std::string translated(int32_t id, const char* english) {
    try {
        return LanguageData::GetTranslationById(id, 0);
    } catch (const std::exception&) {
        return english; // a scene without texts says it in English
    }
}

} // namespace

void CaptionsSetting::visitFields(FieldVisitor& v) { field(v, "list", list); }

void CaptionsSetting::visitOperations(OperationVisitor& v) {
    v.operationInt("Changed", [this](int choice) { Changed(choice); });
}

void CaptionsSetting::start() {
    ui::OptionList* options = list.get();
    if (!options) return;
    options->options = {translated(kOffText, "Off"), translated(kOnText, "On")};
    // Showing the stored choice must not count as the player choosing it.
    options->setValueWithoutNotify(GlobalSettings::captions ? 1 : 0);
    options->refreshCaption();
}

void CaptionsSetting::Changed(int choice) { GlobalSettings::changeCaptions(choice != 0); }

} // namespace deeper
