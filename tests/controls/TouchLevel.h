#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/input/SdlInput.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Image.h"
#include "platform/ui/EventSystem.h"

#include <memory>
#include <string>

namespace deeper {
class GlRenderer;
class Window;
class canvasMobileController;
class testPlayer;
class useButton;
} // namespace deeper

namespace deeper::controlstest {

// The level scene on a touch screen: a hidden window of the given size, SDL's
// own input backend on it and the interface's event system, as the game runs
// them. Fingers are pushed on SDL's queue as a touch screen sends them.
class TouchLevel {
public:
    TouchLevel(uint32_t seed, int width, int height, bool drawing = false);
    ~TouchLevel();
    TouchLevel(const TouchLevel&) = delete;
    TouchLevel& operator=(const TouchLevel&) = delete;

    void frame();
    void frames(int n);

    // Screen pixels (from the lower left) of the middle of a control, by its
    // path under the touch canvas's safe area or a full scene path.
    Vec2 centreOf(const std::string& path) const;
    bool shown(const std::string& path) const;

    // SDL finger events at screen pixels; each takes effect in the next frame.
    void fingerDown(int64_t finger, Vec2 at);
    void fingerMove(int64_t finger, Vec2 at);
    void fingerUp(int64_t finger, Vec2 at);
    // Down, one frame, up, one frame.
    void tap(int64_t finger, Vec2 at);
    // The mouse's left button, as the one finger of --touch on a desktop.
    void mouseButton(bool down, Vec2 at);

    Image shoot();

    Scene& scene() { return *scene_; }
    Vec2 screen() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }

    testPlayer* player = nullptr;
    canvasMobileController* canvas = nullptr;
    useButton* use = nullptr;

    static constexpr const char* kSafeArea = "TouchControls/rotatePanel/SafeArea/";

private:
    void pushFinger(uint32_t type, int64_t finger, Vec2 at) const;

    int width_;
    int height_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::shared_ptr<SdlInput> input_;
    PhysicsWorld physics_;
    ui::EventSystem events_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
    bool drawNext_ = false;
};

} // namespace deeper::controlstest
