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
// first), the mouse wheel, and the window's size in pixels. It also notes a
// request to quit and the fullscreen key (F11, or Alt+Return) for the
// application.
//
// Game controllers (SDL's game controller API, plugged in at any time) are
// read as the keyboard and mouse the game already understands: the left stick
// moves ("Horizontal", "Vertical"), the right stick looks ("Mouse X", "Mouse
// Y"), buttons press the keys of the binding table, the shoulders turn the
// wheel one notch and the right trigger holds its key while pressed past half.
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
    // Whether the device reports a touch screen (SDL's video must be up).
    static bool hasTouchScreen();
    // True once per press of the fullscreen key.
    bool takeFullscreenToggle();

    // The game's code for an SDL key code, if the game knows the key.
    static std::optional<KeyCode> mapKey(int32_t sdlKey);

    // What a controller button does: a key held with it, or a wheel notch.
    struct PadAction {
        KeyCode key = KeyCode::None;
        float scroll = 0.0f;
    };
    // A controller's buttons by their place on a standard pad (south face
    // button A); the game installs its bindings at start.
    enum class PadButton {
        A,
        B,
        X,
        Y,
        Back,
        Guide,
        Start,
        LeftStick,
        RightStick,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight
    };
    using PadBindings = std::map<PadButton, PadAction>;
    void setPadBindings(PadBindings bindings) { padBindings_ = std::move(bindings); }
    void setTriggerKey(KeyCode key) { triggerKey_ = key; }
    // Below this share of full tilt a stick reads 0 (worn sticks never rest at 0).
    static constexpr float kStickDeadZone = 0.2f;
    int openControllers() const { return static_cast<int>(controllers_.size()); }

private:
    void handle(const SDL_Event& event, InputState& state);
    int pointerIdFor(int64_t finger, bool create);
    Vec2 touchPixels(float x, float y) const;
    Vec2 mousePixels(int x, int y) const;
    void padAxis(int axis, int16_t value, InputState& state);
    void padButton(int button, bool down, InputState& state);
    void padAdded(int deviceIndex);
    void padRemoved(int32_t instance, InputState& state);

    SDL_Window* window_;
    IVec2 size_{0};
    IVec2 windowSize_{0};
    std::map<int64_t, int> fingers_;       // SDL finger id -> pointer id
    std::map<int32_t, void*> controllers_; // instance id -> SDL_GameController
    PadBindings padBindings_;
    KeyCode triggerKey_ = KeyCode::None;
    bool triggerHeld_ = false;
    Vec2 rawSticks_[2]{Vec2(0.0f), Vec2(0.0f)}; // before the dead zone, y up
    bool padsReady_ = false;
    bool quit_ = false;
    bool fullscreenToggle_ = false;
};

} // namespace deeper
