#pragma once

#include <cstdint>
#include <iosfwd>

namespace deeper {

// Before the first scene loads: the level the level scene will generate.
void startLevelFlags(int level);

// What a headless run did, printed when it ends: the scene, the time simulated,
// and for the level scene the level, its layout and what moved in it.
void writeHeadlessReport(std::ostream& out, uint32_t seed, int frames);

} // namespace deeper
