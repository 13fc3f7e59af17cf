#pragma once
// The level scene as the game runs it, for tests that play it: the game's data and
// generated assets, a physics world, scripted input and frames of a fixed 1/60 s
// through the frame loop. With a window it draws the frame a test asks for.

#include "level/mapGenerator.h"
#include "objects/useButton.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Image.h"
#include "player/testPlayer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace deeper {

class FrameLoop;
class GlRenderer;
class Scene;
class SceneObject;
class Window;

class PlayedLevel {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    static constexpr float kFrame = 1.0f / 60.0f;

    enum class Drawing {
        None,          // headless: nothing is drawn, no window is opened
        World,         // shoot() draws the level without its interface
        WithInterface, // shoot() draws the interface over it, on a canvas of the window's size
    };

    // Loads a level (0, the first, unless told: the generator's difficulty) from the
    // seed with settings as a new player has them (a fresh preferences file of that
    // name in the test output) and runs the first frame, in which the generator
    // builds the level.
    PlayedLevel(uint32_t seed, Drawing drawing, const std::string& prefsName = "level_prefs.txt", int level = 0);
    ~PlayedLevel();
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    // A file in the scene tests' output folder, its folder made.
    static std::filesystem::path outputFile(const std::string& name);

    void frame();
    void frames(int n);
    // Runs frames until done() holds; the frames it took, or -1 after limit.
    int framesUntil(const std::function<bool()>& done, int limit);
    // Runs one more frame, draws it, and returns the picture (not with Drawing::None).
    Image shoot();

    Scene& scene() { return *scene_; }
    // The next frame's input: events written now are read when it starts.
    ScriptedInput& input() { return *input_; }
    int64_t nextFrame() const { return frame_; }

    Vec3 eye() const;
    bool playerAlive() const;

    // Turns the view onto a point with one frame of mouse motion, as a person
    // would: yaw by the body, pitch by the camera.
    void lookAt(Vec3 target);
    // Writes the mouse motion that turns the body toward a point (yaw only) into
    // the next frame's input.
    void turnToward(Vec3 target);
    // Walks forward (W held) along the points, turning toward each; returns the
    // frames it took, or -1 when the player got stuck.
    int walk(const std::vector<Vec3>& points, float reach = 0.35f);
    // Stands the player on the floor `back` metres from an object, on the side
    // towards the middle of its room, and shows that room. With facing, the player
    // stands in front of the object's face (its +z) instead.
    void standBefore(const SceneObject& target, float back, bool facing = false);
    // Puts the player at a place of the level with its room shown, as if it had
    // walked there.
    void putPlayer(Vec3 at);
    // E pressed for the given frames, then let go.
    void pressE(int heldFrames);

    mapGenerator* gen = nullptr;
    testPlayer* player = nullptr;
    useButton* use = nullptr;

private:
    Drawing drawing_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    PhysicsWorld physics_;
    std::shared_ptr<ScriptedInput> input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
    int64_t frame_ = 0;
    bool drawNext_ = false;
};

} // namespace deeper
