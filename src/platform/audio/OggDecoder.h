#pragma once

#include "platform/audio/PcmData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace deeper {

// What a sound file may be; past these it is refused rather than decoded.
struct OggLimits {
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr int kMaxSeconds = 600;
    static constexpr long kMinRate = 1000;
    static constexpr long kMaxRate = 192000;
};

// Ogg Vorbis, one or two channels. A broken, oversized or overlong stream
// raises DataError naming `name`.
PcmData decodeOgg(std::span<const uint8_t> bytes, const std::string& name);

} // namespace deeper
