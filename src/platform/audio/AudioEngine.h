#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace deeper {

class AudioClip;
class AudioListener;
class AudioSource;

// Where the sound is heard from: the active listener's world pose.
struct ListenerPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A world point in listener space (x right, y up, z forward).
    Vec3 toListenerSpace(Vec3 world) const { return glm::inverse(rotation) * (world - position); }
};

// The host's sound system. The application starts it once (opening the sound
// device, or the silent null device when none can be opened, which it says once
// in the log) and calls update once a frame: sources follow their objects, the
// listener follows the active camera's object, finished one-shots are freed.
// Without start, sources still work on a silent null device, so game code and
// tests need no sound hardware.
class AudioEngine {
public:
    struct Options {
        bool useDevice = true;  // false: the null device, without trying hardware
        std::string deviceName; // empty: the system's default output
    };

    static void start(const Options& options);
    static void start() { start(Options{}); }
    // Runs on the given device (a loopback device in tests).
    static void startWith(std::unique_ptr<AudioDevice> device);
    // Stops every sound and closes the device; sources keep their settings.
    static void shutdown();
    static bool started();

    static AudioDevice& device();
    // Changes whenever the device changes, so sources can tell that their voice
    // belonged to a device that is gone.
    static uint32_t deviceGeneration();
    static bool isSilent();

    static void update();

    static void setMasterVolume(float volume);
    static float masterVolume();

    static ListenerPose listenerPose();
    static AudioListener* activeListener();

    // Engine-owned sounds that free themselves when they end: flat (menus, the
    // interface) or at a world position.
    static void playOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.0f);
    static void playClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1.0f);
    static int oneShotsPlaying();

    // For listeners and sources themselves.
    static void addListener(AudioListener& listener);
    static void removeListener(AudioListener& listener);
    static void trackSource(AudioSource& source);
    static void untrackSource(AudioSource& source);
    // Logs a line once per device when every voice is taken.
    static void reportOutOfVoices();
};

} // namespace deeper
