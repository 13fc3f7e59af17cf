#pragma once

namespace deeper {

// Registers the physics component types with the data loader and lets data
// files name layers through the physics layer table.
void registerPhysicsComponents();

} // namespace deeper
