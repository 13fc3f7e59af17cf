/*
 * Plays clips through OpenAL, on a real output or on a loopback device whose mix render hands
 * back. Both ways of opening end in finishOpen, which sets up the context and the voice limit. A
 * voice is a pooled OpenAL source: acquireVoice hands it out, setClip attaches a buffer that
 * voices playing the same clip share, play and its companions drive it, and releaseVoice returns
 * it to the pool. OpenAL calls act on the current context, so makeCurrent has to come before them,
 * directly or through state.
 */
#include "platform/audio/backend/OpenAlDevice.h"

#include "platform/audio/AudioClip.h"

#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <dlfcn.h>

namespace deeper {
namespace {

// Which device's context OpenAL currently talks to; calls on another device
// switch it first.
const OpenAlDevice* currentDevice = nullptr;

constexpr int kMaxVoices = 256;

ALenum formatOf(const AudioClip& clip) { return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound libraries print their own lines when there is no sound device; the
// game says it once in its own words ("Sound is off"). A person who wants the
// libraries' lines sets ALSOFT_LOGLEVEL. ALSA is reached by name, so the game
// needs no ALSA headers and runs where ALSA is absent.
void quietSoundLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    // The library reads this variable when it starts up, so it has to be set before the first
    // device is opened.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    // RTLD_NOLOAD gives a handle only if ALSA is already in the process; otherwise the next line
    // loads it. If neither works there is no handler to replace.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(ErrorHandler)>(set)(silentAlsaError);
    }
    // The library stays loaded: OpenAL opens it again and keeps the handler.
}

} // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(const std::string& deviceName, std::string& why) {
    quietSoundLibraries();
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        why = deviceName.empty() ? "no default sound device" : "no sound device named \"" + deviceName + "\"";
        return nullptr;
    }
    return finishOpen(device, nullptr, false, why);
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::openLoopback(int sampleRate, std::string& why) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "the OpenAL library has no loopback device";
        return nullptr;
    }
    auto openLoop =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openLoop ? openLoop(nullptr) : nullptr;
    if (!device) {
        why = "the loopback device could not be opened";
        return nullptr;
    }
    // Plain stereo panning, no head-related filtering, so tests can compare channels.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    return finishOpen(device, attributes, true, why);
}

// Takes over the open device: it is closed here when the context fails, and by the destructor of
// the returned object otherwise.
std::unique_ptr<OpenAlDevice> OpenAlDevice::finishOpen(ALCdevice* device, const ALCint* attributes, bool loopback,
                                                       std::string& why) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        why = "the sound device refused a context";
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = 0;
    // Read back rather than assumed, since the device may run at a different rate from the one
    // asked for.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    std::unique_ptr<OpenAlDevice> opened(new OpenAlDevice(device, context, loopback, rate));
    opened->makeCurrent();
    // The gain in VoiceParams already contains the distance fade, so OpenAL must not fade by
    // distance a second time.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    // The listener stays at the origin looking down -z; setParams gives positions relative to it,
    // so it never has to move.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    ALCint mono = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    // A device reporting 64 mono sources allows 64 voices, one reporting 1024 is held to 256, and
    // one reporting nothing useful gets 256.
    opened->sourceLimit_ = mono > 0 ? std::min(mono, kMaxVoices) : kMaxVoices;
    return opened;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate) {
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) name_ = name;
}

OpenAlDevice::~OpenAlDevice() {
    makeCurrent();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [serial, upload] : buffers_) alDeleteBuffers(1, &upload.buffer);
    // A context must not be current when it is destroyed. Clearing currentDevice as well makes the
    // next device switch to its own context.
    alcMakeContextCurrent(nullptr);
    currentDevice = nullptr;
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlDevice::makeCurrent() const {
    if (currentDevice == this) return;
    alcMakeContextCurrent(context_);
    currentDevice = this;
}

// Reuses the first free slot before generating a new source. The id is the slot index plus one,
// which leaves 0 to mean no voice: slot 0 is voice 1. Ids are reused too, so a caller must forget
// an id once it has released it.
VoiceId OpenAlDevice::acquireVoice() {
    makeCurrent();
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            voices_[i].used = true;
            ++inUse_;
            return static_cast<VoiceId>(i + 1);
        }
    }
    if (static_cast<int>(voices_.size()) >= sourceLimit_) return 0;
    // Clears any older error, so the check below sees only the result of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    voices_.push_back(Voice{source, true, nullptr});
    ++inUse_;
    return static_cast<VoiceId>(voices_.size());
}

// Gives 0 for voice 0, an id beyond the pool or a released voice. The other methods test for that
// and then do nothing or report a stopped voice.
ALuint OpenAlDevice::sourceOf(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return 0;
    return voices_[voice - 1].source;
}

void OpenAlDevice::releaseVoice(VoiceId voice) {
    const ALuint source = sourceOf(voice);
    if (!source) return;
    makeCurrent();
    alSourceStop(source);
    // The source stays in the pool, so its buffer and looping flag are cleared for the next user.
    // Detaching the buffer also lets collectGarbage delete it later.
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    voices_[voice - 1].used = false;
    voices_[voice - 1].clip.reset();
    --inUse_;
}

// Returns the clip's buffer, uploading it on first use and finding it by serial afterwards. A
// result of 0 means the upload was not possible, and setClip then leaves the voice without a clip.
ALuint OpenAlDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = buffers_.find(clip->serial());
    if (found != buffers_.end()) return found->second.buffer;
    const auto& samples = clip->samples();
    const size_t bytes = samples.size() * sizeof(int16_t);
    // alBufferData takes its size as an ALsizei, so a larger byte count could not be passed on
    // intact.
    if (bytes > static_cast<size_t>(std::numeric_limits<ALsizei>::max())) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, formatOf(*clip), samples.data(), static_cast<ALsizei>(bytes), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip->serial()] = Upload{clip, buffer};
    // The device mixes from its own copy; a clip that can decode again lets its samples go.
    clip->releaseSamples();
    return buffer;
}

void OpenAlDevice::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    const ALuint source = sourceOf(voice);
    if (!source) return;
    makeCurrent();
    // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first.
    alSourceStop(source);
    const ALuint buffer = clip ? bufferFor(clip) : 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // The voice shares ownership of the clip, which keeps its buffer from being collected while
    // attached. After a failed upload it holds none, and play does nothing.
    voices_[voice - 1].clip = buffer ? std::move(clip) : nullptr;
}

void OpenAlDevice::setParams(VoiceId voice, const VoiceParams& params) {
    const ALuint source = sourceOf(voice);
    if (!source) return;
    makeCurrent();
    // OpenAL does not accept a negative gain, so it is raised to zero.
    alSourcef(source, AL_GAIN, std::max(0.0f, params.gain));
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.looping ? AL_TRUE : AL_FALSE);
    // Our forward is +z, OpenAL's is -z.
    alSource3f(source, AL_POSITION, params.position.x, params.position.y, -params.position.z);
}

void OpenAlDevice::play(VoiceId voice, double fromSeconds) {
    const ALuint source = sourceOf(voice);
    if (!source || !voices_[voice - 1].clip) return;
    makeCurrent();
    alSourceStop(source);
    // Rewinding puts the source in its initial state, where an offset set before alSourcePlay
    // becomes the starting point.
    alSourceRewind(source);
    if (fromSeconds > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(fromSeconds));
    alSourcePlay(source);
}

void OpenAlDevice::pause(VoiceId voice) {
    const ALuint source = sourceOf(voice);
    // The call to state also makes this context current, which the pause below relies on.
    if (!source || state(voice) != VoiceState::Playing) return;
    alSourcePause(source);
}

void OpenAlDevice::resume(VoiceId voice) {
    const ALuint source = sourceOf(voice);
    // alSourcePlay continues only a paused source; a stopped one would start from the beginning
    // and a playing one would restart.
    if (!source || state(voice) != VoiceState::Paused) return;
    alSourcePlay(source);
}

void OpenAlDevice::stop(VoiceId voice) {
    const ALuint source = sourceOf(voice);
    if (!source) return;
    makeCurrent();
    alSourceStop(source);
}

VoiceState OpenAlDevice::state(VoiceId voice) {
    const ALuint source = sourceOf(voice);
    if (!source) return VoiceState::Stopped;
    makeCurrent();
    ALint value = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    if (value == AL_PLAYING) return VoiceState::Playing;
    if (value == AL_PAUSED) return VoiceState::Paused;
    // A source that has not been played yet is in OpenAL's initial state, which counts as stopped
    // here.
    return VoiceState::Stopped;
}

double OpenAlDevice::offset(VoiceId voice) {
    const ALuint source = sourceOf(voice);
    if (!source || !voices_[voice - 1].clip || state(voice) == VoiceState::Stopped) return 0.0;
    ALint frames = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &frames);
    // Sample frames over frames per second: 22050 frames into a 44100 Hz clip is 0.5 seconds.
    return static_cast<double>(frames) / voices_[voice - 1].clip->frequency();
}

void OpenAlDevice::seek(VoiceId voice, double seconds) {
    const ALuint source = sourceOf(voice);
    if (!source || state(voice) == VoiceState::Stopped) return;
    // The clip is present here, because play refuses a voice without one and setClip stops the
    // voice before changing it.
    const double length = voices_[voice - 1].clip->length();
    // OpenAL rejects an offset past the end, so seeking to 5 in a 2-second clip goes to 1.999999.
    // The inner max keeps the upper bound from falling below zero for an empty clip.
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(std::clamp(seconds, 0.0, std::max(0.0, length - 1e-6))));
}

void OpenAlDevice::setMasterGain(float gain) {
    makeCurrent();
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

void OpenAlDevice::collectGarbage() {
    makeCurrent();
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Voices own their clips, so an expired one is attached to no source and its buffer can be
        // deleted.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns interleaved stereo floats, so 480 frames give 960 values. They stay at zero when this is
// not a loopback device, and the vector is empty for a frame count of zero or less.
std::vector<float> OpenAlDevice::render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return out;
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (renderSamples) renderSamples(device_, out.data(), frames);
    return out;
}

} // namespace deeper
