#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <memory>

namespace deeper {

class AudioClip;

// One playing sound inside a device. 0 is no voice.
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// What a voice needs each frame, already worked out by the source: the final
// gain (volume, distance fade, master volume excluded) and where the sound is
// relative to the listener.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool looping = false;
    // Listener space: x right, y up, z forward. Zero plays the sound centred.
    Vec3 position{0.0f};
};

// The sound output behind the audio engine: OpenAL Soft on a real or loopback
// device, or the null device that keeps the same state machine in silence.
// A voice plays one clip; it ends by itself when a clip that does not loop runs
// out, and then reports Stopped with offset 0.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const char* backendName() const = 0;
    // 0 when every voice is in use.
    virtual VoiceId acquireVoice() = 0;
    virtual void releaseVoice(VoiceId voice) = 0;
    // Stops the voice and gives it another clip (or none).
    virtual void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
    // Starts the clip from `fromSeconds`, also when it is already playing.
    virtual void play(VoiceId voice, double fromSeconds) = 0;
    virtual void pause(VoiceId voice) = 0;
    // Continues a paused voice where it stood; does nothing in other states.
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual VoiceState state(VoiceId voice) = 0;
    // Seconds into the clip; 0 when stopped.
    virtual double offset(VoiceId voice) = 0;
    // Moves a playing or paused voice to `seconds` into its clip.
    virtual void seek(VoiceId voice, double seconds) = 0;
    virtual void setMasterGain(float gain) = 0;
    virtual int voicesInUse() const = 0;
    // Frees uploads of clips nothing holds any more; called once a frame.
    virtual void collectGarbage() {}
};

} // namespace deeper
