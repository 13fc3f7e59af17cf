// What a player hears, rendered offline through the loopback device.
#include "LoopbackAudio.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace deeper::testing {
namespace {

// RMS below which output counts as silent. A sine of amplitude 0.5, the default of sineClip(), has
// an RMS of about 0.354, so the 0.1 asked of audible sound leaves room on both sides.
constexpr double kSilence = 1e-4;
// Changes of gain or state reach the output through a short fade.
constexpr double kSettle = 0.03;

class Playback : public LoopbackAudio {};

TEST_F(Playback, APlayingSourceIsAudibleAndAStoppedOneSilent) {
    AudioSource& source = addSource(sineClip(2.0));
    EXPECT_LT(render(0.1).rms(), kSilence) << "nothing plays before play()";

    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(render(0.2).rms(), 0.1);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    // Without from() the fade of the stop, up to 0.03 s or 1323 frames at 44100 Hz, would count
    // against the silence.
    EXPECT_LT(render(0.2).from(kSettle, kRate).rms(), kSilence);
}

// A clip read from Ogg Vorbis is mixed from the device's copy: its own samples
// go once uploaded, and it plays the same on every later start.
TEST_F(Playback, AnOggClipLetsItsSamplesGoOnceTheDeviceHasThem) {
    const auto clip = AudioClip::loadAsset(DEEPER_SOURCE_DIR "/tests/platform/audio/files/sounds/tone.ogg");
    AudioSource& source = addSource(clip);
    source.play();
    const double first = render(0.3).from(kSettle, kRate).rms();
    EXPECT_FALSE(clip->samplesDecoded());
    EXPECT_GT(first, 0.05);
    source.stop();
    render(0.1);
    source.play();
    // Both measures cover 0.03 s to 0.3 s after a start, the same stretch of the clip, so they can
    // be held to within 2% of each other.
    EXPECT_NEAR(render(0.3).from(kSettle, kRate).rms(), first, first * 0.02);
}

TEST_F(Playback, PauseHoldsThePlaceAndResumeContinuesFromIt) {
    AudioSource& source = addSource(rampClip(2.0));
    source.play();
    render(0.5);
    const float pausedAt = source.time();
    EXPECT_NEAR(pausedAt, 0.5f, 0.03f);

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // Half a second passes while paused; had the place run on, time() would read about 1.0 below
    // instead of 0.5.
    EXPECT_LT(render(0.5).from(kSettle, kRate).rms(), kSilence);
    EXPECT_NEAR(source.time(), pausedAt, 0.005f);

    source.resume();
    const double resumedLevel = render(0.25).rms();
    EXPECT_NEAR(source.time(), pausedAt + 0.25f, 0.03f);

    // The ramp is loud where playback resumed, quiet at its start.
    source.stop();
    source.play();
    const double fromStartLevel = render(0.25).rms();
    // The first level covers 0.5 s to 0.75 s of the clip, the second 0 s to 0.25 s. With a
    // straight ramp their RMS values stand as 0.63 to 0.14, about 4.4 times, so 3 leaves a margin;
    // a resume that rewound would give about 1.
    EXPECT_GT(resumedLevel, 3.0 * fromStartLevel);
}

TEST_F(Playback, ALoopingClipRepeatsAndAPlainOneEnds) {
    struct Case {
        bool loop;
        bool playingAfter;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        AudioSource& source = addSource(sineClip(0.1));
        source.setLoop(c.loop);
        source.play();
        // Listening starts three clip lengths in: the plain clip has ended by then, while the
        // looping one has wrapped, which is why its time() stays under 0.1 after 0.5 s.
        const Rendered late = render(0.5).from(0.3, kRate);
        EXPECT_EQ(source.isPlaying(), c.playingAfter) << "loop " << c.loop;
        if (c.loop) {
            EXPECT_GT(late.rms(), 0.1);
            EXPECT_LT(source.time(), 0.1f);
        } else {
            EXPECT_LT(late.rms(), kSilence);
        }
        // The cases share one scene, so a loop left running would still be heard when the plain
        // clip is expected to be silent.
        source.stop();
    }
}

TEST_F(Playback, VolumeScalesTheLevel) {
    AudioSource& source = addSource(sineClip(2.0));
    source.play();
    const double full = render(0.3).from(kSettle, kRate).rms();
    ASSERT_GT(full, 0.1);
    for (const float volume : {0.5f, 0.25f, 0.0f}) {
        source.setVolume(volume);
        // Lets the change of gain fade out of the way, 0.05 s against a settle time of 0.03 s.
        // Dividing by the full level then leaves the volume alone, whatever gain the mix itself
        // applies.
        render(0.05);
        EXPECT_NEAR(render(0.2).rms() / full, volume, 0.02) << "volume " << volume;
    }
}

TEST_F(Playback, APositionedSourceIsPannedByWhereItIsFromTheListener) {
    struct Case {
        const char* what;
        Vec3 source;
        float listenerYaw; // degrees about y
        float spatialBlend;
        int louder; // +1 right, -1 left, 0 both alike
    };
    // At yaw 0 the listener faces +z with +x on its right. Yaw 90 turns it to face +x, which puts
    // -z on its right, so the source at (0, 0, -3) must be louder there. A blend of 0 takes the
    // position out of the mix.
    const Case cases[] = {
        {"to the right", {3, 0, 0}, 0, 1, +1},
        {"to the left", {-3, 0, 0}, 0, 1, -1},
        {"ahead", {0, 0, 3}, 0, 1, 0},
        {"to the right of a listener turned around", {3, 0, 0}, 180, 1, -1},
        {"on the right of a listener turned to face +x", {0, 0, -3}, 90, 1, +1},
        {"to the right but flat", {3, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        listener_->transform().setRotation(eulerDegrees(0.0f, c.listenerYaw, 0.0f));
        AudioSource& source = addSource(sineClip(1.0), c.source, c.spatialBlend);
        source.play();
        const Rendered out = render(0.25).from(kSettle, kRate);
        const double left = out.rmsLeft();
        const double right = out.rmsRight();
        ASSERT_GT(left + right, 0.05) << c.what;
        if (c.louder > 0) {
            EXPECT_GT(right, 3.0 * left) << c.what;
        } else if (c.louder < 0) {
            EXPECT_GT(left, 3.0 * right) << c.what;
        } else {
            EXPECT_NEAR(left / right, 1.0, 0.05) << c.what;
        }
        source.stop();
    }
}

TEST_F(Playback, ASourceFollowsItsObjectAndFadesWithDistance) {
    AudioSource& source = addSource(sineClip(2.0), {-3, 0, 0}, 1.0f);
    source.setLoop(true);
    source.play();
    const Rendered atLeft = render(0.2).from(kSettle, kRate);
    EXPECT_GT(atLeft.rmsLeft(), 3.0 * atLeft.rmsRight());

    source.transform().setPosition({3, 0, 0});
    const Rendered atRight = render(0.3).from(0.1, kRate);
    EXPECT_GT(atRight.rmsRight(), 3.0 * atRight.rmsLeft());

    // Minimum distance 1: a quarter of the level at four times the distance.
    source.transform().setPosition({0, 0, 2});
    render(0.1);
    const double near = render(0.2).rms();
    // Both places are straight ahead, so panning is alike and distance alone changes the level:
    // 1/2 at distance 2, 1/8 at distance 8, a ratio of 4.
    source.transform().setPosition({0, 0, 8});
    render(0.1);
    const double far = render(0.2).rms();
    EXPECT_NEAR(near / far, 4.0, 0.2);
}

TEST_F(Playback, ChangingTheClipOrSwitchingTheObjectOffStopsTheSound) {
    AudioSource& source = addSource(sineClip(2.0));
    source.play();
    render(0.1);
    source.setClip(sineClip(2.0, 660.0));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(render(0.2).from(kSettle, kRate).rms(), kSilence);

    source.setPlayOnAwake(true);
    source.play();
    // Moves the place well past 0.05 s, so that the last check tells a fresh start from a resume
    // at about 0.3 s.
    render(0.3);
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(render(0.2).from(kSettle, kRate).rms(), kSilence);
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "an inactive source does not play";

    source.object().setActive(true);
    EXPECT_TRUE(source.isPlaying()) << "playOnAwake starts it again";
    EXPECT_LT(source.time(), 0.05f);
}

TEST_F(Playback, SourcesAddedAtRunTimePlayAndLetGoOfTheirVoiceWhenDestroyed) {
    SceneObject& player = scene_->create("Player");
    auto& pain = player.addComponent<AudioSource>();
    EXPECT_FALSE(pain.isPlaying()) << "no clip, nothing to play on awake";
    pain.setClip(sineClip(2.0));
    pain.play();
    EXPECT_GT(render(0.2).rms(), 0.1);
    EXPECT_EQ(device_->voicesInUse(), 1);

    scene_->destroy(pain);
    // destroy() merely queues the component; the flush carries it out, so the voice count is read
    // after it.
    scene_->flushDestroys();
    EXPECT_EQ(device_->voicesInUse(), 0);
    EXPECT_LT(render(0.2).from(kSettle, kRate).rms(), kSilence);
}

TEST_F(Playback, OneShotsPlayAndFreeThemselves) {
    AudioEngine::playOneShot(sineClip(0.1));
    AudioEngine::playClipAtPoint(sineClip(0.1), {2, 0, 0});
    EXPECT_EQ(AudioEngine::oneShotsPlaying(), 2);
    EXPECT_GT(render(0.08).rms(), 0.05);
    render(0.2);
    // render() updates the engine before each frame, not after the last one, so one more update
    // takes in the final state. Both 0.1 s clips ended long before the 0.28 s rendered.
    AudioEngine::update();
    EXPECT_EQ(AudioEngine::oneShotsPlaying(), 0);
    EXPECT_EQ(device_->voicesInUse(), 0);
}

TEST_F(Playback, MasterVolumeScalesEverything) {
    AudioSource& source = addSource(sineClip(2.0));
    source.play();
    const double full = render(0.3).from(kSettle, kRate).rms();
    AudioEngine::setMasterVolume(0.5f);
    render(0.05);
    const double half = render(0.2).rms();
    // The master volume belongs to the engine rather than to this source, so it is put back to
    // full before the test ends.
    AudioEngine::setMasterVolume(1.0f);
    EXPECT_NEAR(half / full, 0.5, 0.02);
}

} // namespace
} // namespace deeper::testing
