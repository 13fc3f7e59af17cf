#include "monsters/MonsterComponents.h"

#include "monsters/Monster.h"
#include "monsters/MonsterGait.h"
#include "monsters/darknessSpider.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Layers.h"
#include "player/testPlayer.h" // copies hold a reference to the player

namespace deeper {

void registerMonsterComponents() {
    ComponentRegistry::registerType<Monster>("Monster");
    ComponentRegistry::registerType<darknessSpider>("darknessSpider");
    ComponentRegistry::registerType<MonsterGait>("MonsterGait");
    // Monsters walk through one another: two meeting head-on in a corridor, or
    // several making for one waypoint, would otherwise push against each other for ever.
    Layers::setName(Monster::kMonsterLayer, "Monster");
    Layers::setCollision(Monster::kMonsterLayer, Monster::kMonsterLayer, false);
}

} // namespace deeper
