#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace deeper {

// Decoded sound: 16-bit samples, interleaved when there is more than one channel.
struct PcmData {
    int channels = 1;
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

} // namespace deeper
