#pragma once

#include "platform/math/Random.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace deeper {

class Scene;
class mapGenerator;

// The level generator as the level scene configures it ("level/map.json" under the
// data folder), copied into scene. Raises DataError when the file is missing or bad.
mapGenerator& createLevelGenerator(Scene& scene);

// What a printed map says besides the layout itself.
struct LevelMapInfo {
    uint32_t seed = 0;
    int level = 0;
    RandomState stateAfter; // the random source after the layout
    std::vector<std::string> log; // lines the generator logged while it ran
};

// One character per cell (its biome, or the gate or start mark), doors between
// connected cells, a legend and a summary. Colour uses terminal escape codes.
void writeLevelMapText(const mapGenerator& gen, const LevelMapInfo& info, bool colour, std::ostream& out);
// The same layout for tools; cells in row order (Y outer, X inner).
void writeLevelMapJson(const mapGenerator& gen, const LevelMapInfo& info, std::ostream& out);

// Lays out level `level` (the generator's difficulty) from `seed` and prints it as
// text or JSON. Colours only when out is the standard output on a terminal.
// Returns 0, or 1 with a message on err when the level cannot be built.
int printLevelMap(uint32_t seed, int level, bool json, std::ostream& out, std::ostream& err = std::cerr);
int printLevelMap(uint32_t seed, int level, bool json, bool colour, std::ostream& out, std::ostream& err);

} // namespace deeper
