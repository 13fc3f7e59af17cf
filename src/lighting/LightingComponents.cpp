/*
 * Enters the lamp and the lighting computation in the component registry, each under the string
 * its typeName() returns.
 */
#include "lighting/LightingComponents.h"

#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerLightingComponents() {
    ComponentRegistry::registerCopyable<LightScr>("LightScr");
    ComponentRegistry::registerType<LightDrawOptimizer>("LightDrawOptimizer");
}

} // namespace deeper
