#pragma once

#include "platform/math/MathTypes.h"

#include <string>

struct SDL_Window;

namespace deeper {

struct WindowSettings {
    std::string title = "DEEPER";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool fullscreen = false;
    // Tests and screenshots: no window shown (the offscreen video driver shows none anyway).
    bool hidden = false;
};

// An SDL window with an OpenGL ES 3.0 context, current on the calling thread.
// With SDL_VIDEODRIVER=offscreen the context lives on an EGL pbuffer, so the
// same code renders without any display server.
class Window {
public:
    // Raises GameError with SDL's message when the window or the context fails.
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable in pixels (larger than the window size on high-DPI screens).
    IVec2 drawableSize() const;
    IVec2 windowSize() const;
    void swap();
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    SDL_Window* sdlWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
};

} // namespace deeper
