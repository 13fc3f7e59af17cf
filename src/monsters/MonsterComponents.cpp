#include "monsters/MonsterComponents.h"

#include "monsters/Monster.h"
#include "monsters/darknessSpider.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerMonsterComponents() {
    ComponentRegistry::registerType<Monster>("Monster");
    ComponentRegistry::registerType<darknessSpider>("darknessSpider");
}

} // namespace deeper
