#pragma once

#include "MeshFiles.h"

namespace roomgen {

// The meshes of the four hand-held tools (data/prefabs/items/): the door
// activator, the minimap device, the monster detector and the light meter.
// Each is a device of about 8 × 13 × 2.5 cm, origin at its middle, top along +y,
// its face on +z (the minimap, which the hand holds mirrored in depth, on -z).
// The parts the game drives (the map screen, the detector's lamp, the meter's
// digits) are separate objects in the prefabs; these are the casings.
void addToolMeshes(MeshFiles& meshes);

} // namespace roomgen
