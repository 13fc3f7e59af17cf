#include "objects/ObjectComponents.h"

#include "objects/throwable.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerObjectComponents() { ComponentRegistry::registerType<throwable>("throwable"); }

} // namespace deeper
