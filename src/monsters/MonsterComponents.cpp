#include "monsters/MonsterComponents.h"

#include "monsters/Monster.h"
#include "monsters/MonsterGait.h"
#include "monsters/darknessSpider.h"
#include "platform/data/ComponentRegistry.h"
#include "player/testPlayer.h" // copies hold a reference to the player

namespace deeper {

void registerMonsterComponents() {
    ComponentRegistry::registerType<Monster>("Monster");
    ComponentRegistry::registerType<darknessSpider>("darknessSpider");
    ComponentRegistry::registerType<MonsterGait>("MonsterGait");
}

} // namespace deeper
