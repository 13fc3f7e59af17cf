/*
 * Turns sound bytes into clips and manages when their samples sit in memory. loadAsset reads a
 * file whole and hands it to fromBytes, which picks a decoder from the first four bytes. WAV clips
 * keep their samples for good, while Ogg clips keep the encoded bytes, so samples and
 * releaseSamples can switch them between decoded and not, with decoded_ recording which holds.
 * Frame count and length stay valid in both states.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"
#include "platform/core/Errors.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace deeper {
namespace {

uint64_t nextSerial() {
    static uint64_t counter = 0;
    return ++counter;
}

bool startsWith(std::span<const uint8_t> bytes, const char* magic) {
    for (size_t i = 0; magic[i] != '\0'; ++i) {
        if (i >= bytes.size() || bytes[i] != static_cast<uint8_t>(magic[i])) return false;
    }
    return true;
}

} // namespace

AudioClip::AudioClip(PcmData pcm) : pcm_(std::move(pcm)), serial_(nextSerial()) {
    if (pcm_.channels < 1 || pcm_.channels > 2) throw DataError("a sound must have one or two channels");
    if (pcm_.sampleRate < 1) throw DataError("a sound needs a positive sample rate");
    frames_ = pcm_.frames();
    // Drops a trailing partial frame: 5 stereo samples make 2 frames, so 4 samples stay.
    pcm_.samples.resize(frames_ * static_cast<size_t>(pcm_.channels));
}

AudioClip::AudioClip(PcmData format, size_t frames, std::vector<uint8_t> encoded, std::string name)
    : AudioClip(std::move(format)) {
    // The delegated constructor counted zero frames when fromBytes had already emptied the
    // samples, so the real count is put back here.
    frames_ = frames;
    encoded_ = std::move(encoded);
    name_ = std::move(name);
    decoded_ = encoded_.empty();
}

const std::vector<int16_t>& AudioClip::samples() const {
    if (!decoded_) {
        pcm_.samples = decodeOgg(encoded_, name_).samples;
        decoded_ = true;
    }
    return pcm_.samples;
}

void AudioClip::releaseSamples() const {
    // Without encoded bytes the samples are the only copy and must stay.
    if (encoded_.empty()) return;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<int16_t>().swap(pcm_.samples);
    decoded_ = false;
}

double AudioClip::length() const { return static_cast<double>(frames()) / static_cast<double>(pcm_.sampleRate); }

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::span<const uint8_t> bytes, const std::string& name) {
    // The content decides, so a misnamed file still loads or fails clearly.
    if (startsWith(bytes, "RIFF")) return std::make_shared<AudioClip>(decodeWav(bytes, name));
    if (startsWith(bytes, "OggS")) {
        PcmData format = decodeOgg(bytes, name);
        const size_t frames = format.frames();
        std::vector<int16_t>().swap(format.samples);
        return std::make_shared<AudioClip>(std::move(format), frames, std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                           name);
    }
    throw DataError(name + ": not a WAV or Ogg Vorbis sound");
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string() + ": cannot be read");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromBytes(bytes, file.string());
}

} // namespace deeper
