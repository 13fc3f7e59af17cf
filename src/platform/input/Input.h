#pragma once

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

#include <memory>
#include <string_view>
#include <vector>

namespace deeper {

class InputBackend;

// What the game reads of the player's input. The application installs a
// backend (SdlInput in a window, ScriptedInput in tests and headless replays)
// and calls update once per frame, at the frame's start.
//
// Axes: "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up
// arrows) move toward -1..1 at 3 per second and fall back at 3 per second,
// snapping through 0 when reversed; "Mouse X" and "Mouse Y" are this frame's
// mouse motion, 0.1 per pixel, y up. A game controller's left stick drives
// "Horizontal" and "Vertical" directly (when pushed further than the keys),
// and its right stick adds kStickLook per frame at full tilt to "Mouse X" and
// "Mouse Y": the game scales these by the frame time, so a held stick turns the
// view at a steady rate.
class Input {
public:
    static void install(std::shared_ptr<InputBackend> backend);
    static InputBackend* backend() { return backend_.get(); }
    // The installed backend itself, for a wrapper (a recording) to take it over.
    static const std::shared_ptr<InputBackend>& installedBackend() { return backend_; }
    // Polls the backend and moves the axes on by the frame time.
    static void update(float deltaTime);
    // Forgets all state (between tests, at a scene switch nothing stays held).
    static void reset();

    // Raises GameError for a name that is no axis.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetKey(KeyCode key) { return state_.held(key); }
    static bool GetKeyDown(KeyCode key) { return state_.pressed(key); }
    static bool GetKeyUp(KeyCode key) { return state_.released(key); }
    static bool GetMouseButton(int button) { return GetKey(mouseKey(button)); }
    static bool GetMouseButtonDown(int button) { return GetKeyDown(mouseKey(button)); }
    static bool GetMouseButtonUp(int button) { return GetKeyUp(mouseKey(button)); }
    static bool anyKeyDown();

    static Vec2 mousePosition() { return state_.mousePosition(); }
    // Wheel notches this frame: positive turned away from the player.
    static float mouseScrollDelta() { return state_.scrollDelta(); }
    // The mouse (while a button is down) and every touching finger.
    static const std::vector<Pointer>& pointers() { return state_.pointers(); }
    // Fingers only, as phones count touches; GetTouch raises IndexError past the end.
    static int touchCount();
    static const Pointer& GetTouch(int index);

    static IVec2 screenSize() { return state_.screenSize(); }
    static int screenWidth() { return state_.screenSize().x; }
    static int screenHeight() { return state_.screenSize().y; }

    static void setMouseHeld(bool held);
    static bool mouseHeld() { return mouseHeld_; }

    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr float kAxisGravity = 3.0f;
    static constexpr float kMouseAxisScale = 0.1f;
    static constexpr float kStickLook = 1.25f;

    // The state itself, for the backends' tests.
    static const InputState& state() { return state_; }

private:
    static KeyCode mouseKey(int button) {
        return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                          : KeyCode::None;
    }
    static float smooth(float current, float target, float deltaTime);

    static inline std::shared_ptr<InputBackend> backend_;
    static inline InputState state_;
    static inline float horizontal_ = 0.0f;
    static inline float vertical_ = 0.0f;
    static inline bool mouseHeld_ = false;
};

} // namespace deeper
