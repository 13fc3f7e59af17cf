/*
 * Enters the level's behaviour types in the ComponentRegistry, each under a string that matches
 * its class name.
 */
#include "level/LevelComponents.h"

#include "level/AutomaticDoorScr.h"
#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/OneBlockRoom.h"
#include "level/RoomsLIb.h"
#include "level/button.h"
#include "level/controllerScr.h"
#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "level/mapGenerator.h"
#include "level/pipePlacer.h"
#include "level/storageItemsGenerator.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerLevelComponents() {
    // Data files know the types by these strings, so a class renamed in code has to keep its
    // string here unless the data changes with it.
    ComponentRegistry::registerType<mapGenerator>("mapGenerator");
    // Doors are placed as copies of a template object, one in each link between rooms, so this
    // type has to be registered as copyable.
    ComponentRegistry::registerCopyable<AutomaticDoorScr>("AutomaticDoorScr");
    ComponentRegistry::registerType<RoomsLIb>("RoomsLIb");
    ComponentRegistry::registerCopyable<OneBlockRoom>("OneBlockRoom");
    ComponentRegistry::registerType<pipePlacer>("pipePlacer");
    ComponentRegistry::registerCopyable<storageItemsGenerator>("storageItemsGenerator");
    ComponentRegistry::registerCopyable<GateRoomScr>("GateRoomScr");
    ComponentRegistry::registerCopyable<controllerScr>("controllerScr");
    ComponentRegistry::registerCopyable<fuzeBox>("fuzeBox");
    ComponentRegistry::registerCopyable<GateScr>("GateScr");
    ComponentRegistry::registerType<elevator>("elevator");
    ComponentRegistry::registerType<button>("button");
}

} // namespace deeper
