#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"

#include <memory>

namespace deeper {

class testPlayer;

namespace playertest {

// A floor, a wall and the shipped player prefab, run through the frame loop at a
// fixed 1/60 s with scripted input: the player as a person drives it.
class PlayerWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit PlayerWorld(Vec3 spawn = Vec3{0.0f, 1.0f, 0.0f});
    ~PlayerWorld();
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    ScriptedInput& input() { return *input_; }
    Scene& scene() { return scene_; }
    testPlayer& player() { return *player_; }
    Vec3 position() const;
    // Frames counted from the first one the fixture ran.
    int64_t frame() const { return frame_; }
    void run(int frames);
    // Runs until the body stands on the floor (at most two seconds).
    void settle();
    // A box of solid ground: centre and full size.
    SceneObject& box(Vec3 centre, Vec3 size);

private:
    PhysicsWorld physics_;
    Scene scene_{"player test"};
    std::shared_ptr<ScriptedInput> input_;
    std::unique_ptr<FrameLoop> loop_;
    testPlayer* player_ = nullptr;
    int64_t frame_ = 0;
};

} // namespace playertest
} // namespace deeper
