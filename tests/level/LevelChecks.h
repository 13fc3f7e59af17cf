#pragma once

#include "level/mapGenerator.h"
#include "platform/core/Log.h"

#include <string>

namespace deeper::leveltest {

// Every promise a generated level makes (rooms of the right type, turn and biome,
// linked waypoints, gate sides that can open, fuses laid out as due, only the start
// room shown, a far elevator); empty when all hold, else one line per broken one.
// The log is the one captured while the level was generated.
std::string levelProblems(const mapGenerator& gen, const LogCapture& log);

} // namespace deeper::leveltest
