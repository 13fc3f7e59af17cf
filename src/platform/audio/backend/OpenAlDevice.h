#pragma once

// Speaks OpenAL directly, so only the audio library itself may include it.
#ifndef DEEPER_AUDIO_BACKEND
#error "platform/audio/backend/ is private to the audio library"
#endif

#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace deeper {

// Sound through OpenAL Soft. The engine works out gains and listener-space
// positions itself, so the library's distance model is off and its listener
// stays at the origin facing forward; only the master gain is set on it.
class OpenAlDevice final : public AudioDevice {
public:
    // The named output device ("" for the system's default); nullptr when it
    // cannot be opened, with the reason in `why`.
    static std::unique_ptr<OpenAlDevice> open(const std::string& deviceName, std::string& why);
    // A device that mixes only when asked (render), for tests and offline use.
    static std::unique_ptr<OpenAlDevice> openLoopback(int sampleRate, std::string& why);

    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    const char* backendName() const override { return loopback_ ? "openal-loopback" : "openal"; }
    VoiceId acquireVoice() override;
    void releaseVoice(VoiceId voice) override;
    void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    void play(VoiceId voice, double fromSeconds) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    VoiceState state(VoiceId voice) override;
    double offset(VoiceId voice) override;
    void seek(VoiceId voice, double seconds) override;
    void setMasterGain(float gain) override;
    int voicesInUse() const override { return inUse_; }
    void collectGarbage() override;

    // Loopback only: mixes `frames` stereo frames, interleaved left and right.
    std::vector<float> render(int frames);
    int sampleRate() const { return sampleRate_; }
    const std::string& deviceName() const { return name_; }
    // Clips currently uploaded.
    size_t bufferCount() const { return buffers_.size(); }

private:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate);
    static std::unique_ptr<OpenAlDevice> finishOpen(ALCdevice* device, const ALCint* attributes, bool loopback,
                                                    std::string& why);
    void makeCurrent() const;
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip);
    ALuint sourceOf(VoiceId voice) const;

    struct Voice {
        ALuint source = 0;
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Upload {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int sampleRate_;
    std::string name_;
    std::vector<Voice> voices_;
    std::map<uint64_t, Upload> buffers_;
    int inUse_ = 0;
    int sourceLimit_ = 0;
};

} // namespace deeper
