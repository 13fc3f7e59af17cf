/*
 * Plays input events set for chosen frames, added by calls or read from a text script. The add
 * functions file each event under its frame; each poll sends the current frame's events to the
 * InputState and moves on by one. fromFile reads the text, and fromText turns its lines into the
 * same calls a program would make, throwing DataError with the line number at the first mistake.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Errors.h"
#include "platform/input/InputState.h"

#include <fstream>
#include <sstream>

namespace deeper {

// The event kinds share one value field: it holds a motion, a position, a screen size or, in x
// alone, the scroll notches. poll has to unpack it the same way.
ScriptedInput& ScriptedInput::add(int64_t frame, Event event) {
    if (frame < 0) throw GameError("scripted input cannot happen before frame 0");
    events_.emplace(frame, event);
    return *this;
}

ScriptedInput& ScriptedInput::keyDown(int64_t frame, KeyCode key) { return add(frame, {Event::Type::KeyDown, key}); }
ScriptedInput& ScriptedInput::keyUp(int64_t frame, KeyCode key) { return add(frame, {Event::Type::KeyUp, key}); }
// The release comes a frame later: a tap at 5 goes down in frame 5 and up in frame 6, so the key
// is held across a frame boundary.
ScriptedInput& ScriptedInput::tap(int64_t frame, KeyCode key) { return keyDown(frame, key).keyUp(frame + 1, key); }
ScriptedInput& ScriptedInput::mouseMotion(int64_t frame, Vec2 delta) {
    return add(frame, {Event::Type::Mouse, KeyCode::None, 0, delta});
}
ScriptedInput& ScriptedInput::scroll(int64_t frame, float notches) {
    return add(frame, {Event::Type::Scroll, KeyCode::None, 0, Vec2(notches, 0.0f)});
}
ScriptedInput& ScriptedInput::pointerDown(int64_t frame, int id, Vec2 position) {
    return add(frame, {Event::Type::PointerDown, KeyCode::None, id, position});
}
ScriptedInput& ScriptedInput::pointerMove(int64_t frame, int id, Vec2 position) {
    return add(frame, {Event::Type::PointerMove, KeyCode::None, id, position});
}
ScriptedInput& ScriptedInput::pointerUp(int64_t frame, int id) {
    return add(frame, {Event::Type::PointerUp, KeyCode::None, id, Vec2(0.0f)});
}
ScriptedInput& ScriptedInput::screenSize(int64_t frame, IVec2 size) {
    return add(frame, {Event::Type::Screen, KeyCode::None, 0, Vec2(size)});
}

void ScriptedInput::poll(InputState& state) {
    // Finds just the events filed under this very frame; one added for a frame already polled is
    // not played.
    auto [first, last] = events_.equal_range(frame_);
    for (auto it = first; it != last; ++it) {
        const Event& e = it->second;
        switch (e.type) {
        case Event::Type::KeyDown:
            state.keyDown(e.key);
            break;
        case Event::Type::KeyUp:
            state.keyUp(e.key);
            break;
        case Event::Type::Mouse:
            state.mouseMotion(e.value);
            break;
        case Event::Type::Scroll:
            state.scroll(e.value.x);
            break;
        case Event::Type::PointerDown:
            // Remembered because a lift has no position of its own.
            pointerPositions_[e.id] = e.value;
            state.pointerDown(e.id, e.value);
            break;
        case Event::Type::PointerMove:
            pointerPositions_[e.id] = e.value;
            state.pointerMove(e.id, e.value);
            break;
        case Event::Type::PointerUp:
            // The lift happens where the pointer was last put down or moved to.
            state.pointerUp(e.id, pointerPositions_[e.id]);
            break;
        case Event::Type::Screen:
            state.setScreenSize(IVec2(e.value));
            break;
        }
    }
    // Moves on even when nothing was due, so script frames count polls.
    ++frame_;
}

std::shared_ptr<ScriptedInput> ScriptedInput::fromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": the input script cannot be read");
    std::stringstream text;
    // An empty file only sets the fail bit on text; str() is then empty and the script has no
    // events.
    text << in.rdbuf();
    return fromText(text.str(), file.string());
}

// A line is a frame, an action and its arguments: "12 touch 0 100 200" puts pointer 0 down at
// (100, 200) in frame 12. Lines need not be in frame order, as events are filed by frame. An error
// throws, so a half-read script is not returned.
std::shared_ptr<ScriptedInput> ScriptedInput::fromText(const std::string& text, const std::string& where) {
    auto script = std::make_shared<ScriptedInput>();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cut before parsing, so a comment may follow an action, and a line with only a comment
        // counts as blank.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        int64_t frame = 0;
        std::string action;
        if (!(words >> frame)) {
            std::string rest;
            // The frame read fails for a blank line and for a line that starts with a word.
            // Clearing the failure allows a second read, which tells the two apart.
            words.clear();
            if (words >> rest) throw DataError(where + ":" + std::to_string(number) + ": a line starts with a frame");
            continue; // blank line
        }
        const std::string at = where + ":" + std::to_string(number) + ": ";
        if (frame < 0) throw DataError(at + "frames start at 0");
        if (!(words >> action)) throw DataError(at + "an action follows the frame");
        // Takes the next word of the line, so it must run after the action has been read.
        auto key = [&] {
            std::string name;
            if (!(words >> name)) throw DataError(at + action + " needs a key");
            auto code = keyCodeFromName(name);
            if (!code) throw DataError(at + "unknown key \"" + name + "\"");
            return *code;
        };
        auto numbers = [&](int count) {
            // Room for three, the most that an action asks for; count must not exceed it.
            float v[3] = {0, 0, 0};
            for (int i = 0; i < count; ++i) {
                if (!(words >> v[i])) throw DataError(at + action + " needs " + std::to_string(count) + " numbers");
            }
            return std::vector<float>(v, v + count);
        };
        if (action == "down") {
            script->keyDown(frame, key());
        } else if (action == "up") {
            script->keyUp(frame, key());
        } else if (action == "tap") {
            script->tap(frame, key());
        } else if (action == "mouse") {
            auto v = numbers(2);
            script->mouseMotion(frame, {v[0], v[1]});
        } else if (action == "scroll") {
            script->scroll(frame, numbers(1)[0]);
        } else if (action == "touch" || action == "move") {
            auto v = numbers(3);
            // The id is read as a float along with the coordinates and loses its fraction: 1.9 is
            // pointer 1.
            const int id = static_cast<int>(v[0]);
            if (action == "touch") {
                script->pointerDown(frame, id, {v[1], v[2]});
            } else {
                script->pointerMove(frame, id, {v[1], v[2]});
            }
        } else if (action == "lift") {
            script->pointerUp(frame, static_cast<int>(numbers(1)[0]));
        } else if (action == "screen") {
            auto v = numbers(2);
            // Tested before the cast to int: 0.5 is refused, while 1.5 passes and becomes 1.
            if (v[0] < 1 || v[1] < 1) throw DataError(at + "a screen is at least 1 x 1");
            script->screenSize(frame, {static_cast<int>(v[0]), static_cast<int>(v[1])});
        } else {
            throw DataError(at + "unknown action \"" + action + "\"");
        }
        std::string extra;
        // A leftover word is an error, so "5 tap a b" is refused instead of quietly losing the b.
        if (words >> extra) throw DataError(at + "unexpected \"" + extra + "\"");
    }
    return script;
}

} // namespace deeper
