/*
 * Turns SDL events into calls on InputState, so the rest of the game sees keys, sticks and
 * pointers in its own units. Each poll first refreshes the window sizes, because the pixel
 * conversions divide by them or scale with them, and then drains the queue through handle, which
 * picks the translation for each event. Open pads, finger ids, raw stick positions and the
 * trigger's state persist between polls, since a single event tells only what changed. Quit and
 * fullscreen requests don't go to InputState but stay in flags for the owner to read.
 */
#include "platform/input/SdlInput.h"

#include "platform/core/Errors.h"
#include "platform/input/InputState.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace deeper {

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    // Touches arrive as fingers; SDL's copies of them as mouse events would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL counts initialisations per subsystem, so each success here is paired with one quit in
    // the destructor. Throwing at this point leaves nothing to undo.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        throw GameError(std::string("input could not start: ") + SDL_GetError());
    // Without controller support the game still plays by keyboard, mouse and touch.
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsReady_) Log::info(std::string("game controllers are not available: ") + SDL_GetError());
}

// The order matters: the mouse is let go and the pads are closed while their subsystems still run.
SdlInput::~SdlInput() {
    setMouseHeld(false);
    for (auto& [instance, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    controllers_.clear();
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

namespace {

// Radial dead zone, rescaled so the stick still reaches 1 at full tilt.
Vec2 deadZoned(Vec2 raw, float zone) {
    // With zone 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, so output grows from 0 at
    // the edge of the zone without a jump. A diagonal push can be longer than 1 and is capped. The
    // early return also keeps a zero vector out of the division below.
    const float length = glm::length(raw);
    if (length <= zone) return Vec2(0.0f);
    const float scaled = std::min((length - zone) / (1.0f - zone), 1.0f);
    return raw / length * scaled;
}

// The axis range is lopsided: -32768 / 32767 falls just under -1, hence the clamp.
float axisShare(int16_t value) { return std::max(static_cast<float>(value) / 32767.0f, -1.0f); }

} // namespace

// An event carries one axis, but the dead zone needs the length of the whole stick vector. The raw
// value is therefore stored in rawSticks_ and the vector rebuilt from both stored halves.
void SdlInput::padAxis(int axis, int16_t value, InputState& state) {
    const float v = axisShare(value);
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        rawSticks_[0].x = v;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        rawSticks_[0].y = -v; // the pad's y grows downward
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        rawSticks_[1].x = v;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        rawSticks_[1].y = -v;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const bool held = v > 0.5f;
        // Acts only when the value crosses half way, as the axis sends many events during one
        // pull. 16384 / 32767 is just above 0.5 and presses; 16383 is just below and releases.
        if (held != triggerHeld_ && triggerKey_ != KeyCode::None)
            held ? state.keyDown(triggerKey_) : state.keyUp(triggerKey_);
        triggerHeld_ = held;
        return;
    }
    default:
        return;
    }
    state.setStick(InputState::Stick::Left, deadZoned(rawSticks_[0], kStickDeadZone));
    state.setStick(InputState::Stick::Right, deadZoned(rawSticks_[1], kStickDeadZone));
}

// padButton casts SDL's button number straight to PadButton, so the enum must keep SDL's order.
// Checking the first and last entries catches one added or dropped between them.
static_assert(static_cast<int>(SdlInput::PadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(SdlInput::PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

void SdlInput::padButton(int button, bool down, InputState& state) {
    auto it = padBindings_.find(static_cast<PadButton>(button));
    if (it == padBindings_.end()) return;
    const PadAction& action = it->second;
    if (action.key != KeyCode::None) down ? state.keyDown(action.key) : state.keyUp(action.key);
    // A wheel notch has no release, so it is sent on the press alone.
    if (down && action.scroll != 0.0f) state.scroll(action.scroll);
}

// The device index is good only for opening the pad. Later events name it by instance id, which is
// why controllers_ is keyed by that.
void SdlInput::padAdded(int deviceIndex) {
    if (!padsReady_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::error(std::string("a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(instance)) {
        // Opening an open pad again raises SDL's reference count, and this close takes the extra
        // reference back.
        SDL_GameControllerClose(pad); // already open: SDL announces pads present at start twice
        return;
    }
    controllers_[instance] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::padRemoved(int32_t instance, InputState& state) {
    auto it = controllers_.find(instance);
    if (it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
    }
    // Whatever the pad held lets go, or the player would walk on alone.
    rawSticks_[0] = rawSticks_[1] = Vec2(0.0f);
    state.setStick(InputState::Stick::Left, Vec2(0.0f));
    state.setStick(InputState::Stick::Right, Vec2(0.0f));
    // Which buttons were down isn't recorded, so every bound key is released.
    for (const auto& [button, action] : padBindings_) {
        if (action.key != KeyCode::None) state.keyUp(action.key);
    }
    if (triggerHeld_ && triggerKey_ != KeyCode::None) state.keyUp(triggerKey_);
    triggerHeld_ = false;
}

std::optional<KeyCode> SdlInput::mapKey(int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key); // lowercase ASCII both
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
    // Both F-key ranges are consecutive, so F3 maps to KeyCode::F1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape; // a phone's back button
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    default:
        return std::nullopt;
    }
}

// Without a window both sizes stay zero: touches then land at (0, 0) and mouse positions go
// unscaled.
void SdlInput::poll(InputState& state) {
    if (window_) {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // Falls back to window points when the drawable reports no size.
        if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
        size_ = {w, h};
        SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
        state.setScreenSize(size_);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, state);
}

bool SdlInput::hasTouchScreen() {
    // A laptop's touchpad reports as an indirect touch device; only a screen counts.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

// On a 1280 by 720 drawable, a touch at (0.25, 0.25) becomes (320, 540).
Vec2 SdlInput::touchPixels(float x, float y) const {
    // SDL gives 0..1 from the top-left; the game counts pixels from the bottom-left.
    return {x * static_cast<float>(size_.x), (1.0f - y) * static_cast<float>(size_.y)};
}

// For an 800 by 600 window with a 1600 by 1200 drawable the scale is 2, so point (100, 50) becomes
// (200, 1100). A window size of zero gives scale 1 instead of a division by zero.
Vec2 SdlInput::mousePixels(int x, int y) const {
    // Mouse events come in window points; high-DPI drawables have more pixels.
    const Vec2 scale = windowSize_.x > 0 && windowSize_.y > 0 ? Vec2(size_) / Vec2(windowSize_) : Vec2(1.0f);
    return {static_cast<float>(x) * scale.x, static_cast<float>(size_.y) - static_cast<float>(y) * scale.y};
}

// Gives a finger the same small id from touch to lift. An unknown finger gets -2 unless create is
// set; -1 is avoided because it is the mouse's id, and callers test for id >= 0.
int SdlInput::pointerIdFor(int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -2;
    auto taken = [this](int id) {
        for (const auto& [f, used] : fingers_) {
            if (used == id) return true;
        }
        return false;
    };
    // Takes the lowest free id: with 0 and 2 in use, the next finger becomes 1.
    int id = 0;
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::handle(const SDL_Event& event, InputState& state) {
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat would report a held key as pressed again and flip fullscreen over and over.
        if (event.key.repeat) break;
        const SDL_Keycode sym = event.key.keysym.sym;
        const bool down = event.type == SDL_KEYDOWN;
        // The key still goes on to InputState below, so the game sees this press too.
        if (down && (sym == SDLK_F11 || (sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
            fullscreenToggle_ = true;
        }
        if (auto key = mapKey(sym)) down ? state.keyDown(*key) : state.keyUp(*key);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        // Screen y grows downward; the game's y grows upward.
        state.mouseMotion({static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
        state.mousePosition(mousePixels(event.motion.x, event.motion.y));
        state.pointerMove(Pointer::kMouseId, mousePixels(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        // SDL numbers the middle button before the right one, so the index is chosen by name. It
        // is added to Mouse0, which needs the mouse key codes to be consecutive in this order.
        const int index = event.button.button == SDL_BUTTON_LEFT     ? 0
                          : event.button.button == SDL_BUTTON_RIGHT  ? 1
                          : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
        if (index < 0) break;
        const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + index);
        const Vec2 at = mousePixels(event.button.x, event.button.y);
        state.mousePosition(at);
        // Only the left button presses the interface; the others stay free for
        // the game (the right button looks around).
        const bool pointer = index == 0;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            state.keyDown(key);
            if (pointer) state.pointerDown(Pointer::kMouseId, at);
        } else {
            state.keyUp(key);
            if (pointer) state.pointerUp(Pointer::kMouseId, at);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        const float notches = static_cast<float>(event.wheel.y);
        // A flipped wheel reports the opposite sign, so negating it gives both settings the same
        // direction.
        state.scroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        padAxis(event.caxis.axis, event.caxis.value, state);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, state);
        break;
    // For an added pad the which field is a device index; for a removed one it is an instance id.
    case SDL_CONTROLLERDEVICEADDED:
        padAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        padRemoved(event.cdevice.which, state);
        break;
    case SDL_FINGERDOWN:
        state.pointerDown(pointerIdFor(event.tfinger.fingerId, true), touchPixels(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION: {
        // A move from a finger whose touch was never seen is dropped, not turned into a new
        // pointer.
        const int id = pointerIdFor(event.tfinger.fingerId, false);
        if (id >= 0) state.pointerMove(id, touchPixels(event.tfinger.x, event.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        const int id = pointerIdFor(event.tfinger.fingerId, false);
        if (id >= 0) state.pointerUp(id, touchPixels(event.tfinger.x, event.tfinger.y));
        // Erased after the id has been used, which frees it for the next finger.
        fingers_.erase(event.tfinger.fingerId);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another window had focus never arrive.
            state.releaseAllKeys();
        }
        break;
    default:
        break;
    }
}

void SdlInput::setMouseHeld(bool held) { SDL_SetRelativeMouseMode(held ? SDL_TRUE : SDL_FALSE); }

// Reading clears the flag. It is not a counter, so two presses between calls come back as one.
bool SdlInput::takeFullscreenToggle() {
    const bool toggle = fullscreenToggle_;
    fullscreenToggle_ = false;
    return toggle;
}

} // namespace deeper
