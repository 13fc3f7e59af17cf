// The door's trigger hooks, apart from its renderer code: the physics and the
// render headers each declare a Bounds of their own.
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
