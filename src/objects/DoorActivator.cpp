/*
 * Finds the automatic door in the camera's view with a ray, lights it up, and blocks it on
 * activation. updtFunc keeps the door that CloseDoor acts on, and it also counts down the recharge
 * that CloseDoor starts, so it has to keep being called. The camera must be set before the first
 * search.
 */
#include "objects/DoorActivator.h"

#include "level/AutomaticDoorScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace deeper {

void DoorActivator::visitFields(FieldVisitor& v) {
    throwable::visitFields(v);
    field(v, "activationSound", activationSound);
    field(v, "doorBlockTime", doorBlockTime);
    field(v, "rechargeTime", rechargeTime);
}

bool DoorActivator::updtFunc() {
    if (NeedRecharge) {
        rechargeTimer -= Time::deltaTime();
        if (rechargeTimer <= 0.0f) {
            // Forgetting the collider forces a fresh lookup of the door on the next call, even if
            // the aim has not moved.
            prev = nullptr;
            NeedRecharge = false;
        }
        return false;
    }
    const Transform& view = cam->transform();
    RaycastHit hit;
    Collider* aimed = nullptr;
    if (Physics::raycast(view.position(), view.rotation() * kForward, hit, kReach)) aimed = hit.collider.get();
    if (aimed && aimed == prev.get()) return true; // still on the same door
    prev = aimed;
    if (!aimed || !aimed->object().compareTag("auto door")) {
        if (door) door->emission(false);
        door = nullptr;
        prev = nullptr;
        return false;
    }
    // The tagged collider may sit on a child of the object that carries the door script.
    door = aimed->object().getComponentInParent<AutomaticDoorScr>();
    if (!door) {
        prev = nullptr;
        return false;
    }
    door->emission(true);
    return true;
}

void DoorActivator::CloseDoor() {
    if (!door || NeedRecharge) return;
    NeedRecharge = true;
    rechargeTimer = rechargeTime;
    door->BlockDoor(doorBlockTime);
    if (src && activationSound) {
        src->setClip(activationSound);
        src->play();
    }
}

} // namespace deeper
