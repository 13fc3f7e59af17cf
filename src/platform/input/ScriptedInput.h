#pragma once

#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace deeper {

// Replays input by frame number (the first poll is frame 0), so a seed and a
// script give the same run every time. Built from test code:
//     auto script = std::make_shared<ScriptedInput>();
//     script->keyDown(0, KeyCode::W).keyUp(30, KeyCode::W).tap(40, KeyCode::E);
// or read from a file, one event a line ('#' starts a comment):
//     0   down w          key held from frame 0
//     30  up w
//     40  tap e           down on frame 40, up on frame 41
//     45  mouse 12 -3     relative mouse motion in pixels
//     46  scroll -1       the wheel one notch toward the player
//     50  touch 0 100 200 finger 0 down at pixel (100, 200)
//     51  move 0 140 200
//     52  lift 0
//     0   screen 1280 720
class ScriptedInput final : public InputBackend {
public:
    ScriptedInput& keyDown(int64_t frame, KeyCode key);
    ScriptedInput& keyUp(int64_t frame, KeyCode key);
    ScriptedInput& tap(int64_t frame, KeyCode key);
    ScriptedInput& hold(int64_t fromFrame, int64_t toFrame, KeyCode key) {
        return keyDown(fromFrame, key).keyUp(toFrame, key);
    }
    ScriptedInput& mouseMotion(int64_t frame, Vec2 delta);
    ScriptedInput& scroll(int64_t frame, float notches);
    ScriptedInput& pointerDown(int64_t frame, int id, Vec2 position);
    ScriptedInput& pointerMove(int64_t frame, int id, Vec2 position);
    ScriptedInput& pointerUp(int64_t frame, int id);
    ScriptedInput& screenSize(int64_t frame, IVec2 size);

    // Raises DataError naming the file and line of anything it cannot read.
    static std::shared_ptr<ScriptedInput> fromFile(const std::filesystem::path& file);
    static std::shared_ptr<ScriptedInput> fromText(const std::string& text, const std::string& where);

    void poll(InputState& state) override;
    int64_t frame() const { return frame_; }
    // True once every scripted event has been played.
    bool finished() const { return events_.empty() || events_.rbegin()->first < frame_; }

private:
    struct Event {
        enum class Type { KeyDown, KeyUp, Mouse, Scroll, PointerDown, PointerMove, PointerUp, Screen };
        Type type;
        KeyCode key = KeyCode::None;
        int id = 0;
        Vec2 value{0.0f};
    };
    ScriptedInput& add(int64_t frame, Event event);

    std::multimap<int64_t, Event> events_; // insertion order kept within a frame
    std::map<int, Vec2> pointerPositions_;
    int64_t frame_ = 0;
};

} // namespace deeper
