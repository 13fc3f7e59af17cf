/*
 * Turns a WAV file held in memory into 16-bit samples. decodeWav walks the chunks, checking the
 * format through readFormat and remembering where the first data chunk lies, and converts only
 * after the walk, so the two may come in either order. convertSample relies on readFormat having
 * let through only the sample sizes and codes it handles. Unusable input raises DataError with the
 * given name, while a shortened data chunk is logged and played as far as it goes.
 */
#include "platform/audio/WavDecoder.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace deeper {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

Format readFormat(std::span<const uint8_t> chunk, const std::string& name) {
    if (chunk.size() < 16) throw DataError(name + ": the format chunk is too short");
    Format f;
    f.code = read16(&chunk[0]);
    f.channels = read16(&chunk[2]);
    // Capped before the cast so that a huge value cannot turn negative; the range check below then
    // refuses it.
    f.sampleRate = static_cast<int>(std::min<uint32_t>(read32(&chunk[4]), 1u << 30));
    f.blockAlign = read16(&chunk[12]);
    f.bits = read16(&chunk[14]);
    if (f.code == kFormatExtensible) {
        // The real format code is the first two bytes of the sub-format GUID.
        if (chunk.size() < 26) throw DataError(name + ": the extended format chunk is too short");
        f.code = read16(&chunk[24]);
    }
    if (f.code != kFormatPcm && f.code != kFormatFloat) {
        throw DataError(name + ": compressed WAV data is not supported (format " + std::to_string(f.code) + ")");
    }
    if (f.channels < 1 || f.channels > 2) throw DataError(name + ": only mono and stereo sounds are supported");
    if (f.sampleRate < 1 || f.sampleRate > 384000) throw DataError(name + ": the sample rate is not valid");
    const bool intBits = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatBits = f.code == kFormatFloat && f.bits == 32;
    if (!intBits && !floatBits)
        throw DataError(name + ": " + std::to_string(f.bits) + "-bit samples are not supported");
    // Stereo at 16 bits must give 2 * 16 / 8 = 4. This also guarantees a block size above zero,
    // which decodeWav divides by.
    if (f.blockAlign != f.channels * f.bits / 8) throw DataError(name + ": the block size does not match the format");
    return f;
}

int16_t clampToShort(float v) {
    // Tested first because clamp lets NaN through, and rounding it to an integer has no defined
    // result.
    if (std::isnan(v)) return 0;
    // Both ends scale alike: -1 becomes -32767, not -32768, and 0.5 becomes 16383.5, rounded to
    // 16384.
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(scaled));
}

int16_t convertSample(const uint8_t* p, const Format& f) {
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
        return static_cast<int16_t>(read16(p));
    case 24:
        // Skips the lowest byte and keeps the upper two, which hold the sign and the most
        // significant bits.
        return static_cast<int16_t>(read16(p + 1));
    default:
        break;
    }
    const uint32_t raw = read32(p);
    if (f.code == kFormatFloat) {
        float v = 0.0f;
        // Copies the bit pattern into a float; a cast would convert the integer's value instead.
        std::memcpy(&v, &raw, sizeof v);
        return clampToShort(v);
    }
    return static_cast<int16_t>(raw >> 16);
}

} // namespace

PcmData decodeWav(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw DataError(name + ": not a WAV file");
    }
    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    // Needs room for a whole chunk header, which also keeps the subtraction for the available
    // bytes from wrapping below zero. Fewer than 8 trailing bytes are ignored.
    while (at + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        const size_t declared = read32(header + 4);
        const size_t available = bytes.size() - at - 8;
        std::span<const uint8_t> body = bytes.subspan(at + 8, std::min(declared, available));
        if (std::memcmp(header, "fmt ", 4) == 0) {
            format = readFormat(body, name);
        } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
            // A file cut short (a copy that stopped, a writer that streams) still
            // plays what is there, and says so.
            data = body;
            haveData = true;
            if (declared > available) {
                Log::error(name + ": the sound is cut short (its data chunk declares " + std::to_string(declared) +
                           " bytes, the file holds " + std::to_string(available) + "); playing what is there");
            }
        }
        // Nothing can follow a chunk that runs past the end of the file.
        if (declared > available) break;
        // Chunks start on even offsets, so an odd size is followed by a padding byte the size
        // leaves out: 5 declared bytes advance by 8 + 5 + 1 = 14.
        at += 8 + declared + (declared & 1);
    }
    if (!format) throw DataError(name + ": the WAV file has no format chunk");
    if (!haveData) throw DataError(name + ": the WAV file has no data chunk");

    PcmData pcm;
    pcm.channels = format->channels;
    pcm.sampleRate = format->sampleRate;
    const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
    // Rounds down, so an incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
    // The loop below therefore never reads past the data.
    const size_t frames = data.size() / static_cast<size_t>(format->blockAlign);
    pcm.samples.resize(frames * static_cast<size_t>(format->channels));
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = convertSample(data.data() + i * bytesPerSample, *format);
    }
    return pcm;
}

} // namespace deeper
