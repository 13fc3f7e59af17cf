/*
 * Opens an SDL window with an OpenGL ES 3.0 context and closes both again. The constructor
 * acquires the video subsystem, the window and the context in that order, and the destructor
 * releases them in reverse. A failure in any of these throws, while a failed fullscreen switch is
 * only logged.
 */
#include "platform/render/Window.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

#include <SDL.h>

namespace deeper {
namespace {

// Never returns, so the constructor continues past a check only with a valid handle.
[[noreturn]] void fail(const std::string& what) { throw GameError(what + ": " + SDL_GetError()); }

} // namespace

Window::Window(const WindowSettings& settings) {
    // Set before video starts, so it is in place when SDL chooses its GL driver.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("video could not start");
    // SDL reads these attributes when it creates the window and context, so they must all be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffers; the window needs no multisampling.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        // A constructor that throws does not run its destructor, so each failure path releases
        // what was acquired so far.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("the window could not be created");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("no OpenGL ES 3.0 context");
    }
    // The swap interval below applies to the current context, so this comes first.
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first, plain vsync when the driver lacks it.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    if (settings.fullscreen) setFullscreen(true);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Counts real pixels, while windowSize() uses screen coordinates: on a high-DPI display an 800 by
// 600 window may have 1600 by 1200 pixels.
IVec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

IVec2 Window::windowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setFullscreen(bool on) {
    // The desktop variant keeps the display's current mode, and 0 returns to a window. fullscreen_
    // changes only when the switch succeeds.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::error(std::string("fullscreen could not be switched: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

} // namespace deeper
