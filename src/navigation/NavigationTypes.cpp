#include "navigation/NavigationTypes.h"

#include "navigation/WayPoints.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerNavigationTypes() { ComponentRegistry::registerType<WayPoints>("WayPoints"); }

} // namespace deeper
