#include "player/PlayerComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "player/InspectionCamera.h"

namespace deeper {

void registerPlayerComponents() { ComponentRegistry::registerType<InspectionCamera>("InspectionCamera"); }

} // namespace deeper
