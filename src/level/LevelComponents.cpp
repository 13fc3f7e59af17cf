#include "level/LevelComponents.h"

#include "level/AutomaticDoorScr.h"
#include "level/mapGenerator.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerLevelComponents() {
    ComponentRegistry::registerType<mapGenerator>("mapGenerator");
    ComponentRegistry::registerType<AutomaticDoorScr>("AutomaticDoorScr");
}

} // namespace deeper
