/*
 * Marks the controller activated, then signals its side to the gate room.
 */
#include "level/controllerScr.h"

#include "level/GateRoomScr.h"

namespace deeper {

void controllerScr::Activate() {
    activated = true;
    gateRoom->activationSignal(doorId);
}

} // namespace deeper
