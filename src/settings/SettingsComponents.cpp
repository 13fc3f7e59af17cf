#include "settings/SettingsComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

namespace deeper {

void registerSettingsComponents() {
    ComponentRegistry::registerType<GlobalSettings>("GlobalSettings");
    ComponentRegistry::registerType<LanguageData>("LanguageData");
}

} // namespace deeper
