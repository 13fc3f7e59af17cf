/*
 * Enters two behaviours in the ComponentRegistry; the strings are lookup keys, so data naming them
 * depends on their spelling.
 */
#include "controls/ControlsComponents.h"

#include "controls/Captions.h"
#include "controls/canvasMobileController.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerControlsComponents() {
    ComponentRegistry::registerType<canvasMobileController>("canvasMobileController");
    ComponentRegistry::registerType<Captions>("Captions");
}

} // namespace deeper
