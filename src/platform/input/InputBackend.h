#pragma once

namespace deeper {

class InputState;

// Where input comes from: SDL's event queue, or a script for tests and replays.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Writes everything that happened since the last call into the state (the
    // frame has already been started).
    virtual void poll(InputState& state) = 0;
    // The game holds the mouse (first-person look): hide it and report relative motion.
    virtual void setMouseHeld(bool) {}
};

} // namespace deeper
