#pragma once

namespace deeper {

// Makes the lighting behaviour types known to data files.
void registerLightingComponents();

} // namespace deeper
