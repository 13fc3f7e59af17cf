/*
 * Keeps the output device and what plays through it in one shared state: sources that hold a
 * voice, one-shot sounds and the listeners. start or startWith installs a device, and device()
 * falls back to a silent one when there is none. A call to update() each frame refreshes the
 * sources, adjusts or retires the one-shots and lets the device free clips. Voice ids belong to
 * one device, so shutting it down makes tracked sources forget theirs and raises the generation
 * number.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/backend/OpenAlDevice.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <vector>

namespace deeper {
namespace {

struct OneShot {
    VoiceId voice = 0;
    bool positioned = false;
    Vec3 position{0.0f};
    float volume = 1.0f;
};

struct EngineState {
    std::unique_ptr<AudioDevice> device;
    bool started = false;
    uint32_t generation = 0;
    float masterVolume = 1.0f;
    bool reportedOutOfVoices = false;
    std::vector<AudioListener*> listeners; // the last one is in use
    std::vector<AudioSource*> tracked;     // sources that hold a voice
    std::vector<OneShot> oneShots;
};

EngineState& state() {
    static EngineState s;
    return s;
}

void install(std::unique_ptr<AudioDevice> device) {
    EngineState& s = state();
    s.device = std::move(device);
    ++s.generation;
    s.reportedOutOfVoices = false;
    // The chosen volume outlives the device, so each new one is given it here.
    s.device->setMasterGain(s.masterVolume);
}

VoiceParams oneShotParams(const OneShot& shot) {
    VoiceParams params;
    params.gain = shot.volume;
    if (shot.positioned) {
        // Worked out again on each update, so a sound at a fixed point fades as the listener moves
        // away.
        const Vec3 local = AudioEngine::listenerPose().toListenerSpace(shot.position);
        params.gain *= AudioSource::distanceFade(AudioSource::Rolloff::Logarithmic, 1.0f, 500.0f, glm::length(local));
        params.position = local;
    }
    return params;
}

void startOneShot(std::shared_ptr<AudioClip> clip, OneShot shot) {
    if (!clip) return;
    AudioDevice& device = AudioEngine::device();
    shot.voice = device.acquireVoice();
    if (shot.voice == 0) {
        AudioEngine::reportOutOfVoices();
        return;
    }
    // Clip and gain are set before play, so the sound does not begin with settings left on the
    // voice.
    device.setClip(shot.voice, std::move(clip));
    device.setParams(shot.voice, oneShotParams(shot));
    device.play(shot.voice, 0.0);
    state().oneShots.push_back(shot);
}

} // namespace

void AudioEngine::start(const Options& options) {
    shutdown();
    std::unique_ptr<AudioDevice> device;
    if (options.useDevice) {
        std::string why;
        device = OpenAlDevice::open(options.deviceName, why);
        if (!device) Log::info("Sound is off: " + why + ", so the game runs without sound");
    }
    if (!device) device = std::make_unique<NullAudioDevice>();
    install(std::move(device));
    state().started = true;
}

void AudioEngine::startWith(std::unique_ptr<AudioDevice> device) {
    shutdown();
    install(device ? std::move(device) : std::make_unique<NullAudioDevice>());
    state().started = true;
}

void AudioEngine::shutdown() {
    EngineState& s = state();
    // Sources drop their ids while the device still exists, since the ids mean nothing to the next
    // one. forgetVoice must not untrack its source, because this loop walks the same list.
    for (AudioSource* source : s.tracked) source->forgetVoice();
    s.tracked.clear();
    s.oneShots.clear();
    s.device.reset();
    ++s.generation;
    // Listeners and the master volume are kept for the next start.
    s.started = false;
}

bool AudioEngine::started() { return state().started; }

AudioDevice& AudioEngine::device() {
    EngineState& s = state();
    // A sound asked for before start() meets a silent device rather than a null one; started()
    // stays false.
    if (!s.device) install(std::make_unique<NullAudioDevice>());
    return *s.device;
}

uint32_t AudioEngine::deviceGeneration() {
    // Called first because it may install a device and so raise the number.
    device();
    return state().generation;
}

// string_view compares the text, where two char pointers would compare addresses.
bool AudioEngine::isSilent() { return std::string_view(device().backendName()) == "null"; }

void AudioEngine::update() {
    EngineState& s = state();
    if (!s.device) return;
    // A source may let go of its voice while refreshing, which edits the list.
    const std::vector<AudioSource*> sources = s.tracked;
    const ListenerPose listener = listenerPose();
    for (AudioSource* source : sources) source->refreshVoice(listener);
    auto& shots = s.oneShots;
    for (auto it = shots.begin(); it != shots.end();) {
        // A one-shot that has run out gives its voice back here; erase returns the next entry, so
        // the iterator is not advanced as well.
        if (s.device->state(it->voice) == VoiceState::Stopped) {
            s.device->releaseVoice(it->voice);
            it = shots.erase(it);
        } else {
            s.device->setParams(it->voice, oneShotParams(*it));
            ++it;
        }
    }
    s.device->collectGarbage();
}

void AudioEngine::setMasterVolume(float volume) {
    EngineState& s = state();
    // A volume of 1.5 becomes 1. The value is stored even without a device, and install applies it
    // later.
    s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (s.device) s.device->setMasterGain(s.masterVolume);
}

float AudioEngine::masterVolume() { return state().masterVolume; }

AudioListener* AudioEngine::activeListener() {
    const auto& listeners = state().listeners;
    return listeners.empty() ? nullptr : listeners.back();
}

ListenerPose AudioEngine::listenerPose() {
    const AudioListener* listener = activeListener();
    return listener ? listener->pose() : ListenerPose{};
}

void AudioEngine::playOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    startOneShot(std::move(clip), OneShot{0, false, Vec3{0.0f}, std::clamp(volume, 0.0f, 1.0f)});
}

void AudioEngine::playClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume) {
    startOneShot(std::move(clip), OneShot{0, true, position, std::clamp(volume, 0.0f, 1.0f)});
}

int AudioEngine::oneShotsPlaying() { return static_cast<int>(state().oneShots.size()); }

void AudioEngine::addListener(AudioListener& listener) {
    auto& listeners = state().listeners;
    // Removing it first prevents duplicates and moves a listener that is added again to the end,
    // where it is the one in use.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
    listeners.push_back(&listener);
}

void AudioEngine::removeListener(AudioListener& listener) {
    auto& listeners = state().listeners;
    // If the active listener goes, the one added before it takes over.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

void AudioEngine::trackSource(AudioSource& source) {
    auto& tracked = state().tracked;
    // A source entered twice would be refreshed twice in each update. The list holds plain
    // pointers, so a source must be untracked before it is destroyed.
    if (std::find(tracked.begin(), tracked.end(), &source) == tracked.end()) tracked.push_back(&source);
}

void AudioEngine::untrackSource(AudioSource& source) {
    auto& tracked = state().tracked;
    tracked.erase(std::remove(tracked.begin(), tracked.end(), &source), tracked.end());
}

void AudioEngine::reportOutOfVoices() {
    EngineState& s = state();
    // One report per device keeps the log short when many sounds are dropped; install clears the
    // flag.
    if (s.reportedOutOfVoices) return;
    s.reportedOutOfVoices = true;
    Log::error("Too many sounds at once: a sound was dropped");
}

} // namespace deeper
