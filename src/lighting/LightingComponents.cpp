#include "lighting/LightingComponents.h"

#include "lighting/LightScr.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerLightingComponents() { ComponentRegistry::registerType<LightScr>("LightScr"); }

} // namespace deeper
