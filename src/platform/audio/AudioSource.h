#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Assets.h"

#include <memory>

namespace deeper {

struct ListenerPose;

// A sound on a scene object: one clip, played flat (spatialBlend 0) or from the
// object's position (spatialBlend 1) with a distance fade between minDistance
// and maxDistance. Works the same on any device, the silent one included.
//
//   play     starts the clip from the beginning, also when it is playing
//   pause    holds a playing sound where it is; resume continues from there
//   stop     ends the sound; time goes back to 0
//   setClip  with a different clip stops the current sound first
//   isPlaying  false while paused, stopped, or once a clip that does not loop ends
//
// Only an enabled source on an active object plays; play does nothing otherwise.
// Disabling the source (or its object) stops it; enabling it plays the clip when
// playOnAwake is set. Copies carry the settings, never the playing sound.
class AudioSource final : public Behaviour {
public:
    enum class Rolloff : int32_t {
        Logarithmic = 0, // minDistance / distance, held from maxDistance on
        Linear = 1,      // straight down to silence at maxDistance
    };

    AudioSource() = default;
    ~AudioSource() override;

    const char* typeName() const override { return "AudioSource"; }
    void visitFields(FieldVisitor& v) override;

    void play();
    void stop();
    void pause();
    void resume();
    // The usual engine name for resume.
    void UnPause() { resume(); }
    bool isPlaying();
    bool isPaused();
    // Seconds into the clip (0 when stopped); setting it moves a playing or
    // paused sound.
    float time();
    void setTime(float seconds);

    AudioClip* clip() const { return clip_.get(); }
    const AssetRef<AudioClip>& clipRef() const { return clip_; }
    void setClip(const AssetRef<AudioClip>& clip);
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    void setMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float distance);
    Rolloff rolloff() const { return rolloff_; }
    void setRolloff(Rolloff rolloff);

    // Gain factor of a positioned sound at `distance` world units.
    static float distanceFade(Rolloff rolloff, float minDistance, float maxDistance, float distance);
    // The gain and listener-space position this source would give its voice now.
    VoiceParams voiceParams(const ListenerPose& listener) const;
    // For the engine, once a frame: follow the object, free a voice that ended.
    void refreshVoice(const ListenerPose& listener);
    // For the engine when its device goes away.
    void forgetVoice();

    void onEnable() override;
    void onDisable() override;

private:
    bool hasVoice() const;
    void pushParams();
    void pushParams(const ListenerPose& listener);
    void releaseVoice();

    AssetRef<AudioClip> clip_;
    float volume_ = 1.0f; // 0..1
    float pitch_ = 1.0f;  // playback rate
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;  // 0 flat, 1 fully positioned
    float minDistance_ = 1.0f;   // world units of full volume
    float maxDistance_ = 500.0f; // world units where the fade ends
    Rolloff rolloff_ = Rolloff::Logarithmic;

    VoiceId voice_ = 0;
    uint32_t voiceGeneration_ = 0;
    uint64_t voiceClip_ = 0; // serial of the clip the voice holds
};

} // namespace deeper
