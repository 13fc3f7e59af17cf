// The door's trigger hooks, kept apart from its renderer code so that this file
// needs only the physics headers.
#include "level/AutomaticDoorScr.h"

#include "platform/physics/Collider.h"

namespace deeper {

void AutomaticDoorScr::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("entity")) return;
    if (other.object().name == "Player") playerHere = true;
    ++entities;
}

void AutomaticDoorScr::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("entity")) return;
    // Never below zero, or a door would stay open for an entity that is not there.
    if (entities > 0) --entities;
}

} // namespace deeper
