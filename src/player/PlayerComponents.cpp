/*
 * Registers the player's behaviour types under fixed names, in one call that has to come before
 * data naming them is loaded.
 */
#include "player/PlayerComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "player/InspectionCamera.h"
#include "player/ItemSoundsLibrary.h"
#include "player/KillerTrigger.h"
#include "player/itemInHandHider.h"
#include "player/playerAudio.h"
#include "player/playerLighter.h"
#include "player/testPlayer.h"

namespace deeper {

void registerPlayerComponents() {
    // Each string here equals what the type's typeName() returns. Change the two together, along
    // with the data files that use the name.
    ComponentRegistry::registerType<InspectionCamera>("InspectionCamera");
    ComponentRegistry::registerType<testPlayer>("testPlayer");
    ComponentRegistry::registerType<playerAudio>("playerAudio");
    ComponentRegistry::registerType<ItemSoundsLibrary>("ItemSoundsLibrary");
    ComponentRegistry::registerType<KillerTrigger>("KillerTrigger");
    ComponentRegistry::registerType<playerLighter>("playerLighter");
    ComponentRegistry::registerType<itemInHandHider>("itemInHandHider");
}

} // namespace deeper
