#pragma once

#include "platform/audio/PcmData.h"

#include <cstdint>
#include <span>
#include <string>

namespace deeper {

// RIFF WAVE with integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples, one
// or two channels. Anything else raises DataError naming `name`.
PcmData decodeWav(std::span<const uint8_t> bytes, const std::string& name);

} // namespace deeper
