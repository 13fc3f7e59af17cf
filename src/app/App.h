#pragma once

#include "app/AppOptions.h"
#include "platform/input/ReplayFile.h"
#include "platform/math/MathTypes.h"

#include <memory>
#include <optional>
#include <vector>

namespace deeper {

class Autopilot;
class PhysicsWorld;
class Renderer;
class ReplayInput;
class ReplayWriter;
class Scene;
class SdlInput;
class Window;
namespace ui {
class EventSystem;
}

// Puts the host together — data, random source, physics, sound, input, window and
// renderer (or the null ones), scenes — and runs the frame loop.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int run();

private:
    void prepare();
    // --replay: the file's settings become the options; false (and logged) when refused.
    bool loadReplay();
    // --record: false (and logged) when the file cannot be written.
    bool openRecording();
    // Wraps the input backend, whichever it is, so every frame's input is recorded.
    void startRecording();
    // Ends the recording with the state the run ended in.
    bool finishRecording();
    // The replay's end against the recording's; true when they agree.
    bool checkReplay() const;
    // As a replayed frame starts: the state against the recording's checkpoint there, if any.
    void compareCheckpoint(int64_t played);
    bool openWindow();
    void startHost();
    void renderFrame();
    // The picture the interface lays out for: the renderer's, or in a replay the recorded one.
    IVec2 viewSize() const;
    int runWindowed();
    int runHeadless();
    // False (and logged) when the screenshot asked for cannot be written.
    bool writeScreenshot();
    void shutdown();
    // The level scene just switched in: the free camera, the monsters left out.
    void prepareScene(Scene& scene) const;
    // With --autopilot: its one line, and the exit code of its outcome.
    int autopilotResult() const;

    AppOptions options_;
    uint32_t seed_ = 0;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<SdlInput> sdlInput_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<ReplayWriter> recorder_;
    std::shared_ptr<ReplayInput> replay_;
    uint64_t recordedHash_ = 0; // the state hash the replayed run ended with
    std::vector<ReplayFile::Checkpoint> checkpoints_;
    size_t nextCheckpoint_ = 0;
    int64_t lastAgreed_ = 0; // the last frame where the replay was seen to agree
    bool diverged_ = false;
    std::optional<IVec2> replayedView_; // the picture size the recorded run laid out for
    std::shared_ptr<Autopilot> autopilot_;
};

} // namespace deeper
