/*
 * Enters the settings and localisation behaviours in ComponentRegistry under fixed string names.
 * Data files refer to the types by these strings, so changing one breaks the data that uses it,
 * and a new behaviour needs its own line.
 */
#include "settings/SettingsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "settings/CaptionsSetting.h"
#include "settings/GlobalSettings.h"
#include "settings/InsructionsTranslator.h"
#include "settings/LanguageData.h"
#include "settings/TextIdentificator.h"

namespace deeper {

void registerSettingsComponents() {
    ComponentRegistry::registerType<GlobalSettings>("GlobalSettings");
    ComponentRegistry::registerType<CaptionsSetting>("CaptionsSetting");
    ComponentRegistry::registerType<LanguageData>("LanguageData");
    ComponentRegistry::registerType<TextIdentificator>("TextIdentificator");
    ComponentRegistry::registerType<InsructionsTranslator>("InsructionsTranslator");
}

} // namespace deeper
