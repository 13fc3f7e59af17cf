#pragma once

#include "objects/throwable.h"

namespace deeper {

class AutomaticDoorScr;

// The door activator: while it is the selected inventory item it makes the
// automatic door in the player's aim glow; activating it blocks that door shut for
// doorBlockTime seconds and then needs rechargeTime seconds before the next use.
//
//   searching   no door in the aim                 updtFunc false
//   aiming      door glowing                       updtFunc true
//   recharging  NeedRecharge, the blocked door     updtFunc false for rechargeTime
class DoorActivator : public throwable {
public:
    const char* typeName() const override { return "DoorActivator"; }
    void visitFields(FieldVisitor& v) override;

    // Every frame while selected; true when activating would block a door now.
    bool updtFunc();
    // The activation: blocks the aimed door.
    void CloseDoor();

    static constexpr float kReach = 10.0f; // units along the view

    // Scene data.
    AssetRef<AudioClip> activationSound;
    float doorBlockTime = 2.5f;
    float rechargeTime = 10.0f;

    float rechargeTimer = 0.0f;
    bool NeedRecharge = false;
    Ref<SceneObject> cam; // the player's camera; set when the item is taken
    Ref<Collider> prev;   // the door collider aimed at last frame
    Ref<AutomaticDoorScr> door;
};

} // namespace deeper
