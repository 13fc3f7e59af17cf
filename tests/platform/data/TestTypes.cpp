/*
 * Registers Linker, so that files can name it as a component type.
 */
#include "TestTypes.h"

#include "platform/data/ComponentRegistry.h"

namespace deeper::testing {

// Fixtures call this before each test, so registering the same name repeatedly has to be accepted.
void registerTestTypes() { ComponentRegistry::registerType<Linker>("Linker"); }

} // namespace deeper::testing
