/*
 * Keeps a clip and its settings, and borrows a device voice only while a sound plays or is paused.
 * play takes the voice; stop, disabling, destruction or a noticed end gives it back. A voice id
 * counts only while its stored generation matches the engine's, so hasVoice is checked before a
 * held voice is used. Setters push new values to a held voice at once, and refreshVoice pushes
 * again so that the voice follows object and listener.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace deeper {
namespace {

constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;
constexpr float kSmallestDistance = 0.001f;

} // namespace

AudioSource::~AudioSource() { releaseVoice(); }

// The voice members are left out: an id means something only on the device that gave it.
void AudioSource::visitFields(FieldVisitor& v) {
    field(v, "clip", clip_);
    field(v, "volume", volume_);
    field(v, "pitch", pitch_);
    field(v, "loop", loop_);
    field(v, "mute", mute_);
    field(v, "playOnAwake", playOnAwake_);
    field(v, "spatialBlend", spatialBlend_);
    field(v, "minDistance", minDistance_);
    field(v, "maxDistance", maxDistance_);
    field(v, "rolloffMode", rolloff_);
}

bool AudioSource::hasVoice() const { return voice_ != 0 && voiceGeneration_ == AudioEngine::deviceGeneration(); }

void AudioSource::play() {
    if (!clip_ || !attached() || !isActiveAndEnabled()) return;
    AudioDevice& device = AudioEngine::device();
    if (!hasVoice()) {
        voice_ = device.acquireVoice();
        voiceGeneration_ = AudioEngine::deviceGeneration();
        // A fresh voice holds no clip yet, so the serial is cleared to make the comparison below
        // hand one over.
        voiceClip_ = 0;
        if (voice_ == 0) {
            AudioEngine::reportOutOfVoices();
            return;
        }
        AudioEngine::trackSource(*this);
    }
    if (voiceClip_ != clip_->serial()) {
        device.setClip(voice_, clip_.shared());
        voiceClip_ = clip_->serial();
    }
    // Set before playback starts, so the first moments are not heard with the voice's earlier
    // gain, pitch or position.
    device.setParams(voice_, voiceParams(AudioEngine::listenerPose()));
    device.play(voice_, 0.0);
}

void AudioSource::stop() { releaseVoice(); }

void AudioSource::pause() {
    if (hasVoice()) AudioEngine::device().pause(voice_);
}

void AudioSource::resume() {
    if (hasVoice()) AudioEngine::device().resume(voice_);
}

// Not a pure query: finding that the clip has ended also gives the voice back.
bool AudioSource::isPlaying() {
    if (!hasVoice()) return false;
    const VoiceState state = AudioEngine::device().state(voice_);
    if (state == VoiceState::Stopped) {
        releaseVoice();
        return false;
    }
    return state == VoiceState::Playing;
}

bool AudioSource::isPaused() { return hasVoice() && AudioEngine::device().state(voice_) == VoiceState::Paused; }

float AudioSource::time() { return hasVoice() ? static_cast<float>(AudioEngine::device().offset(voice_)) : 0.0f; }

void AudioSource::setTime(float seconds) {
    if (hasVoice() && std::isfinite(seconds)) AudioEngine::device().seek(voice_, std::max(0.0f, seconds));
}

void AudioSource::setClip(const AssetRef<AudioClip>& clip) {
    // Must run before the assignment, while the old clip is still in place. Setting the same clip
    // again leaves a playing sound alone.
    if (clip.get() != clip_.get()) stop();
    clip_ = clip;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    AssetRef<AudioClip> ref;
    if (clip) ref.setShared(clip, clip->path());
    setClip(ref);
}

// The raw value is stored, and volume() returns it unchanged; limits are applied in voiceParams.
void AudioSource::setVolume(float volume) {
    volume_ = volume;
    pushParams();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    pushParams();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    pushParams();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushParams();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = blend;
    pushParams();
}

void AudioSource::setMinDistance(float distance) {
    minDistance_ = distance;
    pushParams();
}

void AudioSource::setMaxDistance(float distance) {
    maxDistance_ = distance;
    pushParams();
}

void AudioSource::setRolloff(Rolloff rolloff) {
    rolloff_ = rolloff;
    pushParams();
}

// With minDistance 1 and maxDistance 500, a logarithmic sound at distance 4 gets 1 / 4 = 0.25, and
// from 500 on it stays at 0.002. Linear from 1 to 11 gives 0.5 at distance 6. The near end is kept
// above zero and the far end never below it, so neither division can be by zero.
float AudioSource::distanceFade(Rolloff rolloff, float minDistance, float maxDistance, float distance) {
    const float nearEnd = std::max(kSmallestDistance, std::isfinite(minDistance) ? minDistance : 1.0f);
    const float farEnd = std::max(nearEnd, std::isfinite(maxDistance) ? maxDistance : nearEnd);
    const float d = std::isfinite(distance) ? distance : farEnd;
    if (d <= nearEnd) return 1.0f;
    if (rolloff == Rolloff::Linear) {
        if (farEnd <= nearEnd || d >= farEnd) return 0.0f;
        return 1.0f - (d - nearEnd) / (farEnd - nearEnd);
    }
    return nearEnd / std::min(d, farEnd);
}

VoiceParams AudioSource::voiceParams(const ListenerPose& listener) const {
    VoiceParams params;
    params.pitch = std::isfinite(pitch_) ? std::clamp(pitch_, kMinPitch, kMaxPitch) : 1.0f;
    params.looping = loop_;
    // Muting only zeroes the gain, so the sound keeps moving through its clip and is heard further
    // on when unmuted.
    float gain = mute_ || !std::isfinite(volume_) ? 0.0f : std::clamp(volume_, 0.0f, 1.0f);
    const float blend = std::isfinite(spatialBlend_) ? std::clamp(spatialBlend_, 0.0f, 1.0f) : 0.0f;
    if (blend > 0.0f && attached()) {
        const Vec3 local = listener.toListenerSpace(transform().position());
        const float fade = distanceFade(rolloff_, minDistance_, maxDistance_, glm::length(local));
        // Blends between no fade and the full fade: volume 0.8, blend 0.5 and fade 0.25 give 0.8 *
        // (0.5 + 0.125) = 0.5.
        gain *= (1.0f - blend) + blend * fade;
        params.position = local;
    }
    params.gain = gain;
    return params;
}

void AudioSource::pushParams() {
    if (hasVoice()) pushParams(AudioEngine::listenerPose());
}

void AudioSource::pushParams(const ListenerPose& listener) {
    if (hasVoice()) AudioEngine::device().setParams(voice_, voiceParams(listener));
}

void AudioSource::refreshVoice(const ListenerPose& listener) {
    // The voice belonged to an earlier device, so there is nothing to release, only the stale id
    // to drop.
    if (!hasVoice()) {
        AudioEngine::untrackSource(*this);
        voice_ = 0;
        return;
    }
    if (AudioEngine::device().state(voice_) == VoiceState::Stopped) {
        releaseVoice();
        return;
    }
    pushParams(listener);
}

void AudioSource::releaseVoice() {
    // Without the generation check, a stale id could free a voice that the new device gave to
    // another source.
    if (hasVoice()) AudioEngine::device().releaseVoice(voice_);
    AudioEngine::untrackSource(*this);
    voice_ = 0;
    voiceClip_ = 0;
}

// Makes no device or tracking calls, unlike releaseVoice.
void AudioSource::forgetVoice() {
    voice_ = 0;
    voiceClip_ = 0;
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

} // namespace deeper
