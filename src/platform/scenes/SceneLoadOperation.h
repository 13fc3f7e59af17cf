#pragma once

#include <cstdint>
#include <string>

namespace deeper {

// A scene load in progress, as LoadSceneAsync hands it out. The manager advances it
// between frames; the game polls it once per frame.
class SceneLoadOperation {
public:
    // Progress at which a load whose activation is held back waits once the scene is
    // ready. The value is exact, so callers may compare with ==.
    static constexpr float kReadyProgress = 0.9f;

    explicit SceneLoadOperation(int32_t sceneNumber) : sceneNumber_(sceneNumber) {}

    // False holds the switch once the scene is built; setting it back to true lets
    // the switch happen at the end of that frame.
    bool allowSceneActivation = true;

    // 0 when asked, rising while the scene is built, exactly 0.9 while a ready load
    // is held back, 1 once the new scene is active.
    float progress() const { return progress_; }
    // True once the new scene is active, or once the load has failed or was dropped.
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    int32_t sceneNumber() const { return sceneNumber_; }

    // For the scene manager, which advances the load.
    void setProgress(float progress) { progress_ = progress; }
    void finish();
    void fail(std::string error);

private:
    int32_t sceneNumber_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

} // namespace deeper
