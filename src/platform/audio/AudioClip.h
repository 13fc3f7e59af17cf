#pragma once

#include "platform/audio/PcmData.h"
#include "platform/data/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace deeper {

// A sound of 16-bit samples, loaded by path from WAV or Ogg Vorbis
// ("sounds/door.ogg") or made in code. Clips are shared by every source that
// plays them; a device uploads each clip once.
//
// An Ogg Vorbis clip is decoded whole when it loads (so a damaged file fails
// then, naming itself, and its length is exact), but keeps only its compressed
// bytes until a device first asks for the samples, and lets the samples go
// again once a device holds its own copy: the silent device never asks, and a
// level names far more sounds than a real one plays at once.
class AudioClip final : public Asset {
public:
    explicit AudioClip(PcmData pcm);
    // Decoded again from `encoded` whenever the samples are read while not in memory.
    AudioClip(PcmData format, size_t frames, std::vector<uint8_t> encoded, std::string name);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int channels() const { return pcm_.channels; }
    int frequency() const { return pcm_.sampleRate; }
    // Sample frames (one sample per channel).
    size_t frames() const { return frames_; }
    // Seconds.
    double length() const;
    const std::vector<int16_t>& samples() const;
    // Frees the samples of a clip that can decode them again (one read from Ogg
    // Vorbis); a device calls it once it has uploaded them.
    void releaseSamples() const;
    // Whether the samples are in memory.
    bool samplesDecoded() const { return decoded_; }
    // Unique for the life of the program; devices key their uploads on it.
    uint64_t serial() const { return serial_; }

    // WAV or Ogg Vorbis, told apart by their content. Raises DataError naming the file.
    static std::shared_ptr<AudioClip> loadAsset(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> fromBytes(std::span<const uint8_t> bytes, const std::string& name);

private:
    // The samples are decoded from encoded_ when read while decoded_ is false.
    mutable PcmData pcm_;
    mutable bool decoded_ = true;
    size_t frames_ = 0;
    std::vector<uint8_t> encoded_;
    std::string name_;
    uint64_t serial_;
};

} // namespace deeper
