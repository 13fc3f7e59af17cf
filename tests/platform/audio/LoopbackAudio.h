#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/backend/OpenAlDevice.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace deeper::testing {

// Stereo samples rendered by the loopback device.
struct Rendered {
    std::vector<float> left;
    std::vector<float> right;

    double rmsLeft() const;
    double rmsRight() const;
    double rms() const;
    // The same, from `seconds` in, to skip the short fade a device makes on a change.
    Rendered from(double seconds, int rate) const;
};

// 44.1 kHz mono 16-bit clips made in code.
std::shared_ptr<AudioClip> sineClip(double seconds, double freq = 440.0, double amplitude = 0.5);
// A sine whose amplitude rises from 0 to `amplitude` over the clip, so the level
// heard tells where in the clip playback is.
std::shared_ptr<AudioClip> rampClip(double seconds, double amplitude = 0.8);

// A scene with a listener, on an engine that mixes into memory: render() plays
// the game's frames, updating the engine before each one.
class LoopbackAudio : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override;
    void TearDown() override;

    AudioSource& addSource(std::shared_ptr<AudioClip> clip, Vec3 position = Vec3{0.0f}, float spatialBlend = 0.0f);
    Rendered render(double seconds);

    std::unique_ptr<Scene> scene_;
    SceneObject* listener_ = nullptr;
    OpenAlDevice* device_ = nullptr;
};

} // namespace deeper::testing
