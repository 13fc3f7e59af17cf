/*
 * Plays nothing, but works out from the clock where each voice would be. A voice stores a base
 * offset and the clock reading when it was set; the place reached is the base plus elapsed time
 * times pitch. No timer runs: methods that depend on the current state call advance first, which
 * stops a clip that has run out. Ids are slot numbers plus one, leaving 0 for no voice, and
 * released slots are reused.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

#include <cmath>

namespace deeper {

NullAudioDevice::NullAudioDevice(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Time::timeExact(); };
}

VoiceId NullAudioDevice::acquireVoice() {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            ++inUse_;
            return static_cast<VoiceId>(i + 1);
        }
    }
    if (voices_.size() >= kMaxVoices) return 0;
    // Slots are only ever added, never erased, so ids already handed out keep pointing at the same
    // slot.
    voices_.push_back(Voice{});
    voices_.back().used = true;
    ++inUse_;
    return static_cast<VoiceId>(voices_.size());
}

void NullAudioDevice::releaseVoice(VoiceId voice) {
    if (Voice* v = find(voice)) {
        *v = Voice{};
        --inUse_;
    }
}

void NullAudioDevice::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = find(voice)) {
        v->state = VoiceState::Stopped;
        v->clip = std::move(clip);
    }
}

void NullAudioDevice::setParams(VoiceId voice, const VoiceParams& params) {
    Voice* v = find(voice);
    if (!v) return;
    advance(*v);
    if (v->state == VoiceState::Playing && (params.pitch != v->params.pitch || params.looping != v->params.looping)) {
        // Keep the place reached so far; only what follows plays at the new rate,
        // and a loop switched off still finishes its current round.
        v->base = offset(voice);
        v->startedAt = clock_();
    }
    v->params = params;
}

void NullAudioDevice::play(VoiceId voice, double fromSeconds) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    v->state = VoiceState::Playing;
    v->base = std::max(0.0, fromSeconds);
    v->startedAt = clock_();
    // Starting at or past the end of a clip that does not loop stops it right away.
    advance(*v);
}

void NullAudioDevice::pause(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    // A clip that has already run out must stop here rather than be held as paused.
    advance(*v);
    if (v->state != VoiceState::Playing) return;
    v->base = playedSeconds(*v);
    v->state = VoiceState::Paused;
}

void NullAudioDevice::resume(VoiceId voice) {
    Voice* v = find(voice);
    if (!v || v->state != VoiceState::Paused) return;
    v->state = VoiceState::Playing;
    // Restarting the clock reading keeps the paused time from counting as played.
    v->startedAt = clock_();
}

void NullAudioDevice::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->state = VoiceState::Stopped;
        v->base = 0.0;
    }
}

VoiceState NullAudioDevice::state(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return VoiceState::Stopped;
    advance(*v);
    return v->state;
}

double NullAudioDevice::offset(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return 0.0;
    advance(*v);
    if (v->state == VoiceState::Stopped) return 0.0;
    const double played = v->state == VoiceState::Playing ? playedSeconds(*v) : v->base;
    const double length = v->clip->length();
    // The played time of a loop keeps growing, so it is wrapped into the clip: 7 seconds of a 3
    // second clip is offset 1.
    return v->params.looping && length > 0.0 ? std::fmod(played, length) : played;
}

void NullAudioDevice::seek(VoiceId voice, double seconds) {
    Voice* v = find(voice);
    if (!v) return;
    advance(*v);
    if (v->state == VoiceState::Stopped) return;
    v->base = std::max(0.0, seconds);
    v->startedAt = clock_();
    advance(*v);
}

const VoiceParams* NullAudioDevice::params(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? &v->params : nullptr;
}

NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return &voices_[voice - 1];
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return &voices_[voice - 1];
}

double NullAudioDevice::playedSeconds(const Voice& v) const {
    // A clock that steps backwards counts as no time passed, so the place never falls below the
    // base.
    return v.base + std::max(0.0, clock_() - v.startedAt) * static_cast<double>(v.params.pitch);
}

void NullAudioDevice::advance(Voice& v) {
    if (v.state != VoiceState::Playing) return;
    if (!v.clip) {
        v.state = VoiceState::Stopped;
        return;
    }
    const double length = v.clip->length();
    // A clip without length stops even when looping, as it has nothing to repeat.
    if (length <= 0.0 || (!v.params.looping && playedSeconds(v) >= length)) {
        v.state = VoiceState::Stopped;
        v.base = 0.0;
    }
}

} // namespace deeper
