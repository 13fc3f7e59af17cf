#pragma once

#include "RoomModel.h"

#include <string>
#include <vector>

namespace roomgen {

// Checks a template before it is written: exits against its type, door points
// against the exits, every door point reachable from every point, storage arrays,
// spawn positions, lamps, and a gate room's per-side arrays. One line per
// problem, each naming the template.
std::vector<std::string> checkRoom(const RoomModel& room);

// Checks that a catalogue has a template of every type it must serve for every
// biome, with a positive total chance.
std::vector<std::string> checkCatalogue(const std::string& name, const std::vector<RoomModel>& rooms,
                                        const std::vector<int>& types, int biomes);

} // namespace roomgen
