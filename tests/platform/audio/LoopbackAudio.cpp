/*
 * Makes test clips out of sines, plays them through an engine that mixes into memory, and measures
 * how loud the result is. SetUp gives the loopback device to the engine but keeps a raw pointer,
 * through which render() pulls samples after each engine update. The mix comes back split into
 * left and right, and the rms methods reduce it to numbers a test can compare.
 */
#include "LoopbackAudio.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace deeper::testing {
namespace {

double rmsOf(const std::vector<float>& samples) {
    // No samples count as silence; without this the mean would divide zero by zero.
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float v : samples) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The amplitude is asked for at each sample's time, which lets one function make both steady and
// rising tones. It must stay within -1 to 1, or the scaled value no longer fits in 16 bits.
std::shared_ptr<AudioClip> clipOf(double seconds, double freq, const std::function<double(double)>& amplitude) {
    PcmData pcm;
    pcm.sampleRate = 44100;
    const size_t frames = static_cast<size_t>(seconds * pcm.sampleRate);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / pcm.sampleRate;
        pcm.samples.push_back(
            static_cast<int16_t>(std::lround(32767.0 * amplitude(t) * std::sin(2.0 * std::numbers::pi * freq * t))));
    }
    return std::make_shared<AudioClip>(std::move(pcm));
}

} // namespace

double Rendered::rmsLeft() const { return rmsOf(left); }
double Rendered::rmsRight() const { return rmsOf(right); }
// The squares are averaged, not the levels: 0.6 on the left and 0.8 on the right give the root of
// 0.5, about 0.71.
double Rendered::rms() const { return std::sqrt((rmsLeft() * rmsLeft() + rmsRight() * rmsRight()) / 2.0); }

Rendered Rendered::from(double seconds, int rate) const {
    // Skipping is capped at the length, so a start past the end gives empty channels with an rms
    // of 0. Both channels are cut at the same index and must be equally long.
    const size_t skip = std::min(left.size(), static_cast<size_t>(seconds * rate));
    return Rendered{std::vector<float>(left.begin() + static_cast<long>(skip), left.end()),
                    std::vector<float>(right.begin() + static_cast<long>(skip), right.end())};
}

std::shared_ptr<AudioClip> sineClip(double seconds, double freq, double amplitude) {
    return clipOf(seconds, freq, [amplitude](double) { return amplitude; });
}

std::shared_ptr<AudioClip> rampClip(double seconds, double amplitude) {
    return clipOf(seconds, 440.0, [=](double t) { return amplitude * t / seconds; });
}

void LoopbackAudio::SetUp() {
    std::string why;
    auto device = OpenAlDevice::openLoopback(kRate, why);
    ASSERT_TRUE(device) << why;
    device_ = device.get();
    AudioEngine::startWith(std::move(device));
    scene_ = std::make_unique<Scene>("audio");
    listener_ = &scene_->create("Camera");
    listener_->addComponent<AudioListener>();
}

void LoopbackAudio::TearDown() {
    scene_.reset();
    AudioEngine::shutdown();
}

AudioSource& LoopbackAudio::addSource(std::shared_ptr<AudioClip> clip, Vec3 position, float spatialBlend) {
    SceneObject& object = scene_->create("Speaker");
    object.transform().setPosition(position);
    auto& source = object.addComponent<AudioSource>();
    // Switched off so that the source stays quiet until play() is called.
    source.setPlayOnAwake(false);
    source.setSpatialBlend(spatialBlend);
    source.setClip(std::move(clip));
    return source;
}

Rendered LoopbackAudio::render(double seconds) {
    Rendered out;
    // A frame is 735 samples, so 0.1 s is 4410 samples and six engine updates. The last frame is
    // shorter when the length does not divide evenly.
    const int frameSamples = kRate / 60;
    int remaining = static_cast<int>(std::lround(seconds * kRate));
    while (remaining > 0) {
        AudioEngine::update();
        const int n = std::min(remaining, frameSamples);
        const std::vector<float> mixed = device_->render(n);
        for (int i = 0; i < n; ++i) {
            // The device returns the channels interleaved, left before right.
            out.left.push_back(mixed[static_cast<size_t>(2 * i)]);
            out.right.push_back(mixed[static_cast<size_t>(2 * i + 1)]);
        }
        remaining -= n;
    }
    return out;
}

} // namespace deeper::testing
