// The state machine every device keeps, the silent fallback, and sources built
// from data.
#include "LoopbackAudio.h"

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"

#include <gtest/gtest.h>

namespace deeper::testing {
namespace {

enum class Backend { Null, Loopback };

// The same script on the silent device (a hand-driven clock) and on OpenAL
// (time passes as samples are mixed): both must agree.
class VoiceStates : public ::testing::TestWithParam<Backend> {
protected:
    // The engine is started before the scene is built, because the source plays at the end of this
    // method and needs a device to take a voice from.
    void SetUp() override {
        if (GetParam() == Backend::Null) {
            // The device asks the lambda for the time, so adding to clock_ moves playback without
            // waiting. The lambda reads the fixture's own member, and TearDown shuts the engine
            // down before the fixture goes.
            AudioEngine::startWith(std::make_unique<NullAudioDevice>([this] { return clock_; }));
        } else {
            std::string why;
            auto device = OpenAlDevice::openLoopback(44100, why);
            ASSERT_TRUE(device) << why;
            // The raw pointer is taken before ownership moves to the engine, and is good only
            // until shutdown. Being non-null is also how advance() tells the two backends apart.
            loopback_ = device.get();
            AudioEngine::startWith(std::move(device));
        }
        scene_ = std::make_unique<Scene>("states");
        auto& source = scene_->create("Speaker").addComponent<AudioSource>();
        source.setClip(sineClip(1.0));
        source.play();
        source_ = &source;
    }
    // The scene goes first, so the source is destroyed while the device it plays on still exists.
    void TearDown() override {
        scene_.reset();
        AudioEngine::shutdown();
    }
    // Silent playback needs only the clock moved. Loopback playback moves only as samples are
    // pulled, so this renders blocks of 735, a sixtieth of a second at 44100 Hz, with an engine
    // update before each. For 0.5 s that is 22050 samples in 30 blocks; a remainder makes a
    // shorter last block.
    void advance(double seconds) {
        if (!loopback_) {
            clock_ += seconds;
            return;
        }
        for (int left = static_cast<int>(seconds * 44100); left > 0; left -= 735) {
            AudioEngine::update();
            loopback_->render(std::min(left, 735));
        }
    }

    double clock_ = 0.0;
    OpenAlDevice* loopback_ = nullptr;
    std::unique_ptr<Scene> scene_;
    AudioSource* source_ = nullptr;
};

// The clip lasts one second, and each position checked below builds on the one before it. The
// tolerances leave room for the loopback device, which moves in blocks.
TEST_P(VoiceStates, PlayPauseResumeSeekAndTheEndOfTheClip) {
    AudioSource& s = *source_;
    EXPECT_TRUE(s.isPlaying());
    advance(0.3);
    EXPECT_NEAR(s.time(), 0.3f, 0.02f);

    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Half a second passes while paused, and the position must stay at 0.3.
    advance(0.5);
    EXPECT_NEAR(s.time(), 0.3f, 0.02f);
    s.pause();
    EXPECT_TRUE(s.isPaused()) << "pausing twice changes nothing";

    // The second resume must neither restart the sound nor move it: 0.3 plus 0.2 gives 0.5.
    s.resume();
    s.resume();
    advance(0.2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 0.03f);

    // The seek leaves 0.1 s of the clip, so the 0.2 s that follow run past its end. An ended
    // source reads time 0, not the clip's length.
    s.setTime(0.9f);
    EXPECT_NEAR(s.time(), 0.9f, 0.02f);
    advance(0.2);
    EXPECT_FALSE(s.isPlaying()) << "a clip that does not loop ends by itself";
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.resume();
    EXPECT_FALSE(s.isPlaying()) << "resume does not restart an ended sound";

    // Unlike resume, play starts an ended sound again from the beginning.
    s.play();
    advance(0.1);
    EXPECT_NEAR(s.time(), 0.1f, 0.02f);
}

TEST_P(VoiceStates, LoopsWrapAndALoopSwitchedOffFinishesItsRound) {
    AudioSource& s = *source_;
    s.setLoop(true);
    s.play();
    // On a one-second clip, 2.3 s is two whole rounds and 0.3 s of the third.
    advance(2.3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3f, 0.03f);

    // Switching the loop off must not cut the round short or lose the position: 0.3 plus 0.5 is
    // 0.8, and another 0.3 passes the end at 1.0.
    s.setLoop(false);
    advance(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.8f, 0.03f);
    advance(0.3);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(VoiceStates, PitchChangesHowFastTheClipIsRead) {
    AudioSource& s = *source_;
    // At pitch 2, 0.2 s reads 0.4 s of the clip. The next 0.2 s at pitch 0.5 adds 0.1, giving 0.5.
    // The new pitch applies only from the change on; applied to all 0.4 s elapsed, it would give
    // 0.2.
    s.setPitch(2.0f);
    s.play();
    advance(0.2);
    EXPECT_NEAR(s.time(), 0.4f, 0.03f);
    s.setPitch(0.5f);
    advance(0.2);
    EXPECT_NEAR(s.time(), 0.5f, 0.03f);
}

// The lambda names the two runs after their backend, where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, VoiceStates, ::testing::Values(Backend::Null, Backend::Loopback),
                         [](const auto& p) { return p.param == Backend::Null ? "Null" : "Loopback"; });

TEST(SilentAudio, WithoutASoundDeviceSoundStaysOffAndItIsSaidOnce) {
    // The capture has to exist before the engine starts, since the line it looks for is logged
    // during the start.
    LogCapture log;
    AudioEngine::start(AudioEngine::Options{true, "no device has this name"});
    EXPECT_TRUE(AudioEngine::isSilent());
    // This one is an assertion because the next line indexes the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Sound is off"), std::string::npos) << log.lines()[0].text;

    // The game goes on: sources play, time advances with the host clock.
    Time::reset();
    {
        Scene scene("silent");
        auto& source = scene.create("Speaker").addComponent<AudioSource>();
        source.setClip(sineClip(1.0));
        source.play();
        EXPECT_TRUE(source.isPlaying());
        // Thirty frames of 0.02 s add up to 0.6 s of playback.
        for (int frame = 0; frame < 30; ++frame) {
            Time::beginFrame(0.02f);
            AudioEngine::update();
        }
        EXPECT_NEAR(source.time(), 0.6f, 0.001f);
        // This takes the total to 1.1 s, past the end of the clip. No engine update follows, so
        // isPlaying() has to notice the end from the clock alone.
        Time::beginFrame(0.5f);
        EXPECT_FALSE(source.isPlaying());
    }
    // Playing on the silent device has added nothing to the log since the line at start.
    EXPECT_EQ(log.lines().size(), 1u);
    AudioEngine::shutdown();
    Time::reset();
}

// Here the scene lives across a shutdown and a new start, so the source has to cope with its voice
// vanishing and later take one on another device. The clock stays at 0, so nothing ends by itself.
TEST(SilentAudio, SourcesOutliveTheDeviceTheyPlayedOn) {
    double clock = 0.0;
    AudioEngine::startWith(std::make_unique<NullAudioDevice>([&clock] { return clock; }));
    Scene scene("restart");
    auto& source = scene.create("Speaker").addComponent<AudioSource>();
    source.setClip(sineClip(1.0));
    source.play();
    ASSERT_TRUE(source.isPlaying());

    AudioEngine::shutdown();
    EXPECT_FALSE(source.isPlaying());
    // With no engine running, both calls must do nothing rather than reach for the old device.
    source.pause();
    source.stop();

    AudioEngine::startWith(std::make_unique<NullAudioDevice>([&clock] { return clock; }));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // A count of one shows that the source holds a voice on the new device and that nothing was
    // carried over from the old one.
    EXPECT_EQ(AudioEngine::device().voicesInUse(), 1);
    AudioEngine::shutdown();
}

TEST(SilentAudio, WhenEveryVoiceIsTakenFurtherSoundsAreDroppedWithOneLine) {
    LogCapture log;
    // With the clock fixed at 0 no clip ever ends, so a voice comes free only when a source stops
    // or is destroyed.
    AudioEngine::startWith(std::make_unique<NullAudioDevice>([] { return 0.0; }));
    {
        Scene scene("crowd");
        auto clip = sineClip(1.0);
        std::vector<AudioSource*> sources;
        // The source at index kMaxVoices - 1 gets the last voice. The 20 after it are refused, yet
        // the log gets one line, not 20.
        for (int i = 0; i < NullAudioDevice::kMaxVoices + 20; ++i) {
            auto& source = scene.create("Speaker").addComponent<AudioSource>();
            source.setClip(clip);
            source.play();
            sources.push_back(&source);
        }
        EXPECT_TRUE(sources[NullAudioDevice::kMaxVoices - 1]->isPlaying());
        EXPECT_FALSE(sources.back()->isPlaying());
        EXPECT_EQ(log.count("Too many sounds"), 1);

        // A voice given back is there for the next sound.
        sources.front()->stop();
        sources.back()->play();
        EXPECT_TRUE(sources.back()->isPlaying());
    }
    // The scene ended with the block above, so this checks that destroyed sources give their
    // voices back.
    EXPECT_EQ(AudioEngine::device().voicesInUse(), 0);
    AudioEngine::shutdown();
}

class AudioData : public ::testing::Test {
protected:
    // Components are registered first so that prefab JSON can name the AudioSource type. Assets
    // are cleared here and in TearDown so that clips loaded by one test do not reach the next.
    void SetUp() override {
        registerAudioComponents();
        Assets::clear();
        Assets::setDataRoot(DEEPER_SOURCE_DIR "/tests/platform/audio/files");
        AudioEngine::startWith(std::make_unique<NullAudioDevice>([] { return 0.0; }));
    }
    void TearDown() override {
        AudioEngine::shutdown();
        Assets::clear();
    }
};

// The clip path in the JSON is relative to the data root set in SetUp, and the loaded clip keeps
// it in that short form.
TEST_F(AudioData, APrefabConfiguresItsSourceAndEveryCopyPlaysOnItsOwn) {
    auto prefab = Prefab::fromJson(R"({"name": "Lamp", "components": [{"type": "AudioSource", "fields": {
        "clip": "sounds/tone.ogg", "volume": 0.5, "loop": true, "spatialBlend": 1, "minDistance": 2,
        "maxDistance": 20, "rolloffMode": 1}}]})",
                                   "lamp.json");
    const AudioSource* authored = prefab->root().getComponent<AudioSource>();
    ASSERT_NE(authored, nullptr);
    ASSERT_NE(authored->clip(), nullptr);
    EXPECT_EQ(authored->clip()->path(), "sounds/tone.ogg");

    Scene scene("copies");
    auto& first = *Instantiate(*prefab, scene).getComponent<AudioSource>();
    auto& second = *Instantiate(*prefab, scene).getComponent<AudioSource>();
    for (AudioSource* copy : {&first, &second}) {
        EXPECT_EQ(copy->clip(), authored->clip()) << "clips are shared, not copied";
        EXPECT_FLOAT_EQ(copy->volume(), 0.5f);
        EXPECT_TRUE(copy->loop());
        EXPECT_FLOAT_EQ(copy->spatialBlend(), 1.0f);
        EXPECT_EQ(copy->rolloff(), AudioSource::Rolloff::Linear);
        // Nothing here calls play(), so the copies must have started by themselves when
        // instantiated.
        EXPECT_TRUE(copy->isPlaying());
    }
    first.stop();
    EXPECT_TRUE(second.isPlaying());
    // Of the two copies only the second still plays. The count also shows that the source inside
    // the prefab takes no voice.
    EXPECT_EQ(AudioEngine::device().voicesInUse(), 1);
}

TEST_F(AudioData, AMissingClipNamesTheFileAndTheField) {
    try {
        // The second argument is the name that errors give for the JSON text. The message must
        // carry it together with the path of the field and the asset that was not found.
        Prefab::fromJson(R"({"components": [{"type": "AudioSource", "fields": {"clip": "sounds/none.wav"}}]})",
                         "x.json");
        FAIL() << "expected a failure";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("x.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fields.clip: sounds/none.wav: no such asset file"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace deeper::testing
