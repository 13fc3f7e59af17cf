/*
 * Enters the door, item and button behaviours in the ComponentRegistry under string names, all in
 * one call that keeps no state of its own.
 */
#include "objects/ObjectComponents.h"

#include "objects/DoorActivator.h"
#include "objects/MiniMap.h"
#include "objects/StandartDoorScr.h"
#include "objects/TimeWarpDegreeDetector.h"
#include "objects/lightingCalculator.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerObjectComponents() {
    ComponentRegistry::registerCopyable<throwable>("throwable");
    ComponentRegistry::registerCopyable<StandartDoorScr>("StandartDoorScr");
    ComponentRegistry::registerType<DoorActivator>("DoorActivator");
    // MiniMap derives from throwable but is entered under its own name, the same string its
    // typeName() returns, so a rename has to change both.
    ComponentRegistry::registerType<MiniMap>("MiniMap");
    ComponentRegistry::registerType<TimeWarpDegreeDetector>("TimeWarpDegreeDetector");
    ComponentRegistry::registerType<lightingCalculator>("lightingCalculator");
    ComponentRegistry::registerType<useButton>("useButton");
}

} // namespace deeper
