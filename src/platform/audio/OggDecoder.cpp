// The one translation unit that holds the stb_vorbis decoder.
#include "platform/audio/OggDecoder.h"

#include "platform/core/Errors.h"

#include <stb_vorbis.h>

#include <cstdlib>
#include <limits>

namespace deeper {

PcmData decodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw DataError(name + ": the file is too large");
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        std::free(decoded);
        throw DataError(name + ": not a readable Ogg Vorbis stream");
    }
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    pcm.samples.assign(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    if (channels < 1 || channels > 2) throw DataError(name + ": only mono and stereo sounds are supported");
    if (rate <= 0) throw DataError(name + ": the sample rate is not valid");
    return pcm;
}

} // namespace deeper
