#pragma once

#include "platform/audio/AudioDevice.h"

#include <functional>
#include <vector>

namespace deeper {

// No sound at all, but the same state machine as a real device: positions
// advance with the clock (the host clock unless another is given), clips that
// do not loop end by themselves, paused voices keep their place.
class NullAudioDevice final : public AudioDevice {
public:
    using Clock = std::function<double()>;
    static constexpr int kMaxVoices = 256;

    explicit NullAudioDevice(Clock clock = {});

    const char* backendName() const override { return "null"; }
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
    void setMasterGain(float gain) override { masterGain_ = gain; }
    int voicesInUse() const override { return inUse_; }

    // What a voice was last told, for tests of the engine above it.
    const VoiceParams* params(VoiceId voice) const;
    float masterGain() const { return masterGain_; }

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        VoiceState state = VoiceState::Stopped;
        double base = 0.0;      // offset when it last started, resumed or was moved
        double startedAt = 0.0; // clock reading at that moment
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    // Brings the voice's state up to the clock: a clip that ran out stops.
    void advance(Voice& v);
    double playedSeconds(const Voice& v) const;

    Clock clock_;
    std::vector<Voice> voices_;
    int inUse_ = 0;
    float masterGain_ = 1.0f;
};

} // namespace deeper
