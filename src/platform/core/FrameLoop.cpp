/*
 * Drives one frame in a fixed order, carrying unspent physics time between frames. The scene is
 * fetched again at each stage, so a hook may change it midway.
 */
#include "platform/core/FrameLoop.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace deeper {

Scene* FrameLoop::currentScene() const { return hooks_.scene ? hooks_.scene() : Scene::active(); }

void FrameLoop::runFrame(float deltaSeconds) {
    Time::beginFrame(deltaSeconds);
    if (hooks_.pollInput) hooks_.pollInput();

    // With 0.02 s steps, a 0.05 s frame runs two and carries 0.01 s over.
    owedPhysics_ += deltaSeconds;
    int steps = 0;
    const double step = Time::fixedDeltaTime();
    // A small tolerance keeps 0.02 s frames at one step each despite rounding.
    while (owedPhysics_ + 1e-9 >= step && steps < kMaxStepsPerFrame) {
        owedPhysics_ -= step;
        ++steps;
        Time::countPhysicsStep();
        if (hooks_.physicsStep) hooks_.physicsStep(static_cast<float>(step));
        if (Scene* scene = currentScene()) scene->sequences().resumePhysicsStep();
    }
    // At the cap the remaining debt is dropped: a 1 s frame simulates 0.16 s and forgets the rest.
    if (steps == kMaxStepsPerFrame) owedPhysics_ = 0.0;

    if (Scene* scene = currentScene()) {
        scene->runStarts();
        scene->runUpdates();
        scene->sequences().resumeFrame();
    }
    if (hooks_.render) hooks_.render();
    if (Scene* scene = currentScene()) {
        scene->sequences().resumeEndOfFrame();
        scene->flushDestroys();
    }
    if (hooks_.afterFrame) hooks_.afterFrame();
}

void FrameLoop::runFixed(int frames, float frameSeconds) {
    for (int i = 0; i < frames && !quit_; ++i) runFrame(frameSeconds);
}

} // namespace deeper
