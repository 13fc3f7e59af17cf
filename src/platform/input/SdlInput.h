#pragma once

#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <map>
#include <optional>

struct SDL_Window;
union SDL_Event;

namespace deeper {

// Input from SDL's event queue: keys (SDL key codes mapped to the game's),
// mouse motion and buttons (the mouse is pointer -1 while a button is down),
// every touch finger as a pointer with a small id (0, 1, ... lowest free
// first), and the window's size in pixels. It also notes a request to quit
// and the fullscreen key (F11, or Alt+Return) for the application.
class SdlInput final : public InputBackend {
  public:
    // The window gives the screen size and touch coordinates; it may be null.
    explicit SdlInput(SDL_Window* window);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void poll(InputState& state) override;
    void setMouseHeld(bool held) override;

    bool quitRequested() const { return quit_; }
    // True once per press of the fullscreen key.
    bool takeFullscreenToggle();

    // The game's code for an SDL key code, if the game knows the key.
    static std::optional<KeyCode> mapKey(int32_t sdlKey);

  private:
    void handle(const SDL_Event& event, InputState& state);
    int pointerIdFor(int64_t finger, bool create);
    Vec2 touchPixels(float x, float y) const;
    Vec2 mousePixels(int x, int y) const;

    SDL_Window* window_;
    IVec2 size_{0};
    IVec2 windowSize_{0};
    std::map<int64_t, int> fingers_; // SDL finger id -> pointer id
    bool quit_ = false;
    bool fullscreenToggle_ = false;
};

} // namespace deeper
