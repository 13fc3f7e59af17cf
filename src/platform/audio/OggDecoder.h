#pragma once

#include "platform/audio/PcmData.h"

#include <cstdint>
#include <span>
#include <string>

namespace deeper {

// Ogg Vorbis, one or two channels. A broken stream raises DataError naming `name`.
PcmData decodeOgg(std::span<const uint8_t> bytes, const std::string& name);

} // namespace deeper
