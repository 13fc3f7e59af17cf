// Ogg Vorbis through the reference decoder (libvorbisfile), read from memory.
// A sound in the data folder is outside data a player can change, so the file
// and what it decodes to are both capped before anything large is allocated.
#include "platform/audio/OggDecoder.h"

#include "platform/core/Errors.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace deeper {
namespace {

// The reader libvorbisfile pulls its bytes from: a window on the caller's span.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

size_t readBytes(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t wanted = size * count;
    const size_t left = reader->bytes.size() - reader->at;
    const size_t n = std::min(wanted, left) / size * size;
    std::memcpy(out, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return n / size;
}

// Frees the decoder's state on every way out.
class VorbisFile {
public:
    VorbisFile(MemoryReader& reader, const std::string& name) {
        // Read as a stream, front to back: the decoder then never bisects the
        // file looking for links, which is where a damaged file could make it
        // leak, and a sound is decoded whole anyway.
        const ov_callbacks callbacks{readBytes, nullptr, nullptr, nullptr};
        if (ov_open_callbacks(&reader, &file_, nullptr, 0, callbacks) != 0) {
            throw DataError(name + ": not a readable Ogg Vorbis stream");
        }
    }
    ~VorbisFile() { ov_clear(&file_); }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    OggVorbis_File* get() { return &file_; }

private:
    OggVorbis_File file_{};
};

} // namespace

PcmData decodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() > OggLimits::kMaxFileBytes) {
        throw DataError(name + ": the file is larger than " + std::to_string(OggLimits::kMaxFileBytes >> 20) +
                        " MB, the most a sound may be");
    }
    MemoryReader reader{bytes};
    VorbisFile file(reader, name);
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info) throw DataError(name + ": not a readable Ogg Vorbis stream");
    if (info->channels < 1 || info->channels > 2) throw DataError(name + ": only mono and stereo sounds are supported");
    if (info->rate < OggLimits::kMinRate || info->rate > OggLimits::kMaxRate) {
        throw DataError(name + ": the sample rate is not valid");
    }
    PcmData pcm;
    pcm.channels = info->channels;
    pcm.sampleRate = static_cast<int>(info->rate);
    const size_t maxSamples = static_cast<size_t>(OggLimits::kMaxSeconds) * static_cast<size_t>(pcm.sampleRate) *
                              static_cast<size_t>(pcm.channels);
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(file.get(), buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue; // a gap in the stream: play on after it
        if (n < 0) throw DataError(name + ": the Ogg Vorbis stream is damaged");
        const vorbis_info* now = ov_info(file.get(), section);
        if (!now || now->channels != pcm.channels || now->rate != info->rate) {
            throw DataError(name + ": the sound changes its format part way through");
        }
        const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
        if (pcm.samples.size() + count > maxSamples) {
            throw DataError(name + ": the sound is longer than " + std::to_string(OggLimits::kMaxSeconds) +
                            " seconds, the most a sound may last");
        }
        const size_t at = pcm.samples.size();
        pcm.samples.resize(at + count);
        std::memcpy(pcm.samples.data() + at, buffer, count * sizeof(int16_t));
    }
    return pcm;
}

} // namespace deeper
