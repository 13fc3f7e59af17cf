/*
 * Turns the player's entry into a trigger volume into a call of testPlayer::Die with a translated
 * cause.
 */
#include "player/KillerTrigger.h"

#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

namespace deeper {

void KillerTrigger::visitFields(FieldVisitor& v) {
    field(v, "killMessage", killMessage);
    field(v, "killMessageTextId", killMessageTextId);
}

void KillerTrigger::onTriggerEnter(Collider& other) {
    SceneObject& entered = other.object();
    // The name alone is not enough: the inspection camera's object is also called "Player", so the
    // component is looked up too.
    if (entered.name != "Player") return;
    if (testPlayer* player = entered.getComponent<testPlayer>())
        player->Die(LanguageData::translatedOr(killMessageTextId, killMessage));
}

} // namespace deeper
