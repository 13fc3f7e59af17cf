#pragma once

#include "app/AppOptions.h"

#include <memory>

namespace deeper {

class PhysicsWorld;
class Renderer;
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
    bool openWindow();
    void startHost();
    void renderFrame();
    int runWindowed();
    int runHeadless();
    // False (and logged) when the screenshot asked for cannot be written.
    bool writeScreenshot();
    void shutdown();

    AppOptions options_;
    uint32_t seed_ = 0;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<SdlInput> sdlInput_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ui::EventSystem> events_;
};

} // namespace deeper
