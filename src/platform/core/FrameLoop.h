#pragma once

#include <functional>

namespace deeper {

class Scene;

// The parts of the host that take part in a frame; the application wires them.
struct FrameHooks {
    std::function<void()> pollInput;
    std::function<void(float)> physicsStep; // steps the world and delivers its events
    std::function<void()> render;
    std::function<void()> afterFrame; // a pending scene switch, and the like
    std::function<Scene*()> scene;    // the scene to run; Scene::active() when empty
};

// One frame of the host:
//   poll input
//   fixed physics steps of 0.02 s while time is owed, each followed by the
//     sequences waiting for a physics step
//   first-frame hooks, then every-frame hooks
//   sequences waiting for the next frame or whose seconds are over
//   render
//   sequences waiting for the end of the frame
//   deferred destroys, then afterFrame
class FrameLoop {
public:
    explicit FrameLoop(FrameHooks hooks) : hooks_(std::move(hooks)) {}

    void runFrame(float deltaSeconds);
    // Runs frames of a fixed length; stops early when quit is requested.
    void runFixed(int frames, float frameSeconds = 1.0f / 60.0f);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // At most this many physics steps in one frame, so a stall cannot snowball.
    static constexpr int kMaxStepsPerFrame = 8;

private:
    Scene* currentScene() const;

    FrameHooks hooks_;
    double owedPhysics_ = 0.0;
    bool quit_ = false;
};

} // namespace deeper
