#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace deeper {

// Before the first scene loads: the level the level scene will generate.
void startLevelFlags(int level);

// What a headless run did, printed when it ends: the scene, the time simulated,
// and for the level scene the level, its layout and what moved in it.
// It ends with the state hash of the scene, the line replays and run comparisons read.
void writeHeadlessReport(std::ostream& out, uint32_t seed, int frames);

// "0x" and sixteen hex digits.
std::string formatStateHash(uint64_t hash);

} // namespace deeper
