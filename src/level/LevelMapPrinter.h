#pragma once

#include "level/LevelLayout.h"
#include "platform/math/Random.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace deeper {

// The layout numbers of the level scene's generator for a level. "level/map.json"
// under the data folder names the scene file and its generator object; the numbers
// are read from there as the scene reads them, without building the scene. Raises
// DataError when a file is missing or bad.
LayoutSettings levelLayoutSettings(int level);

// What a printed map says besides the layout itself.
struct LevelMapInfo {
    uint32_t seed = 0;
    int level = 0;
    RandomState stateAfter;       // the random source after the layout
    int biomes = 5;               // the generator's biome count, for the legend
    size_t placedRooms = 0;       // rooms standing in the level; 0 before they are placed
    std::vector<std::string> log; // lines the generator logged while it ran
};

// One character per cell (its biome, or the gate or start mark), doors between
// connected cells, a legend and a summary. Colour uses terminal escape codes.
void writeLevelMapText(const LevelLayout& gen, const LevelMapInfo& info, bool colour, std::ostream& out);
// The same layout for tools; cells in row order (Y outer, X inner).
void writeLevelMapJson(const LevelLayout& gen, const LevelMapInfo& info, std::ostream& out);

// Lays out level `level` (the generator's difficulty) from `seed` and prints it as
// text or JSON. Colours only when out is the standard output on a terminal.
// Returns 0, or 1 with a message on err when the level cannot be built.
int printLevelMap(uint32_t seed, int level, bool json, std::ostream& out, std::ostream& err = std::cerr);
int printLevelMap(uint32_t seed, int level, bool json, bool colour, std::ostream& out, std::ostream& err);

} // namespace deeper
