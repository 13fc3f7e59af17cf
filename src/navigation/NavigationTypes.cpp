/*
 * Enters the waypoint behaviours in the component registry.
 */
#include "navigation/NavigationTypes.h"

#include "navigation/WayPoints.h"
#include "navigation/WayPointsEditor.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerNavigationTypes() {
    // Data files name types by these strings, so renaming one breaks them.
    ComponentRegistry::registerType<WayPoints>("WayPoints");
    ComponentRegistry::registerCopyable<WayPointsEditor>("WayPointsEditor");
}

} // namespace deeper
