/*
 * Counts the colliders that overlap the volume and tells the player to hide the held item at each
 * entry and to show it once the last has left.
 */
#include "player/itemInHandHider.h"

#include "platform/physics/Collider.h"
#include "player/testPlayer.h"

namespace deeper {

// Entry and exit share this filter, which keeps counter balanced.
bool itemInHandHider::counts(const Collider& other) {
    const SceneObject& o = other.object();
    if (o.name == "Player" || other.isTrigger()) return false;
    return !o.compareTag("throwable") && !o.compareTag("activeItem");
}

void itemInHandHider::onTriggerEnter(Collider& other) {
    if (!counts(other)) return;
    prohibitToShow = true;
    ++counter;
    if (testPlayer* p = playerScr.get()) p->hideItemInHand(true);
}

void itemInHandHider::onTriggerExit(Collider& other) {
    if (!counts(other)) return;
    --counter;
    // With two walls inside, leaving one takes counter from 2 to 1 and the item stays hidden.
    if (counter != 0) return;
    prohibitToShow = false;
    if (testPlayer* p = playerScr.get()) p->hideItemInHand(false);
}

} // namespace deeper
