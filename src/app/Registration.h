#pragma once

namespace deeper {

// Registers every component type that data files may name.
void registerAllTypes();

} // namespace deeper
