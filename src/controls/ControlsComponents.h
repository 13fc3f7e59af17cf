#pragma once

namespace deeper {

// Registers the controls' behaviours under their data names.
void registerControlsComponents();

} // namespace deeper
