#pragma once

#include "platform/audio/PcmData.h"
#include "platform/data/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace deeper {

// A sound held in memory as 16-bit samples, loaded by path from WAV or Ogg Vorbis
// ("sounds/door.ogg") or made in code. Clips are shared by every source that
// plays them; a device uploads each clip once.
class AudioClip final : public Asset {
public:
    explicit AudioClip(PcmData pcm);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int channels() const { return pcm_.channels; }
    int frequency() const { return pcm_.sampleRate; }
    // Sample frames (one sample per channel).
    size_t frames() const { return pcm_.frames(); }
    // Seconds.
    double length() const;
    const std::vector<int16_t>& samples() const { return pcm_.samples; }
    // Unique for the life of the program; devices key their uploads on it.
    uint64_t serial() const { return serial_; }

    // WAV or Ogg Vorbis, told apart by their content. Raises DataError naming the file.
    static std::shared_ptr<AudioClip> loadAsset(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> fromBytes(std::span<const uint8_t> bytes, const std::string& name);

private:
    PcmData pcm_;
    uint64_t serial_;
};

} // namespace deeper
