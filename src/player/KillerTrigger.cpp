/*
 * Calls Die on the testPlayer of an entering object named "Player"; one with that name but without
 * that component, as InspectionCamera alone would be, is unharmed.
 */
#include "player/KillerTrigger.h"

#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"
#include "player/testPlayer.h"

namespace deeper {

void KillerTrigger::visitFields(FieldVisitor& v) { field(v, "killMessage", killMessage); }

void KillerTrigger::onTriggerEnter(Collider& other) {
    SceneObject& entered = other.object();
    if (entered.name != "Player") return;
    if (testPlayer* player = entered.getComponent<testPlayer>()) player->Die(killMessage);
}

} // namespace deeper
