/*
 * Runs the level scene one fixed step at a time, with scripted mouse and keys in place of a
 * person. The constructor resets the shared state, loads the scene and runs one frame to get a
 * level. After that the helpers stamp input events with the frame counter and run frames so that
 * the game reacts to them. Aiming and walking thus go through the game's own mouse and key
 * handling, while the placing helpers set the player's position directly. Drawing happens just in
 * the frame that takes a picture.
 */
#include "PlayedLevel.h"

#include "app/Registration.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawer.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace deeper {

namespace {

// The asset roots and type registration belong to the whole process, so a second level in the same
// run skips them.
void prepareOnce() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    registerAllTypes();
}

// The turn in degrees, between -180 and 180, from one heading to another.
float turnBetween(float have, float want) {
    // From 170 to -170 the raw difference is -340, and one added turn makes it 20, the short way
    // round.
    float turn = want - have;
    while (turn > 180.0f) turn -= 360.0f;
    while (turn < -180.0f) turn += 360.0f;
    return turn;
}

// Heading 0 is along +z and 90 along +x, hence x comes first in atan2.
float headingOf(Vec3 way) { return glm::degrees(std::atan2(way.x, way.z)); }

} // namespace

std::filesystem::path PlayedLevel::outputFile(const std::string& name) {
    std::filesystem::path file = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "scenes" / name;
    std::filesystem::create_directories(file.parent_path());
    return file;
}

// Difficulty, score, random state, time and input are shared by the process, so they are set
// before the scene loads and an earlier level can't leak into this one.
PlayedLevel::PlayedLevel(uint32_t seed, Drawing drawing, const std::string& prefsName, int level)
    : drawing_(drawing), input_(std::make_shared<ScriptedInput>()) {
    prepareOnce();
    const auto prefs = outputFile(prefsName);
    // Settings saved by an earlier run under the same name would otherwise be read back.
    std::filesystem::remove(prefs);
    Prefs::setFile(prefs);
    if (drawing_ != Drawing::None) {
        window_ = std::make_unique<Window>(WindowSettings{.title = "played level",
                                                          .width = kWidth,
                                                          .height = kHeight,
                                                          .resizable = false,
                                                          .highDpi = false,
                                                          .vsync = false,
                                                          .fullscreen = false,
                                                          .hidden = true});
        renderer_ = std::make_unique<GlRenderer>(*window_);
        renderer_->setPipeline(Assets::load<RenderPipelineSettings>("settings/pipeline.json"));
    }
    if (drawing_ == Drawing::WithInterface) {
        ui::Canvas::setScreenSize(Vec2{static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }
    Time::reset();
    Input::reset();
    Input::install(input_);
    AudioEngine::start(AudioEngine::Options{false, {}});
    mapGenerator::difficulty = level;
    testPlayer::score = 0;
    testPlayer::scoreAdd = 0;
    Random::initState(seed);
    scene_ = loadSceneFile("scenes/level.json");
    FrameHooks hooks;
    hooks.pollInput = [] { Input::update(Time::deltaTime()); };
    // The hooks capture this, so the object must stay at its address while the loop exists.
    hooks.physicsStep = [this](float dt) { physics_.step(dt); };
    hooks.render = [this] {
        AudioEngine::update();
        // Ordinary frames stop here, which also keeps a level without drawing away from its null
        // renderer.
        if (!drawNext_) return;
        renderer_->beginFrame();
        renderer_->render(*scene_);
        UiDrawList list;
        if (drawing_ == Drawing::WithInterface) ui::UiDrawer::draw(*scene_, list);
        renderer_->drawUi(list);
    };
    hooks.scene = [this] { return scene_.get(); };
    loop_ = std::make_unique<FrameLoop>(hooks);
    frame(); // the generator builds the level in its first update
    // Each pointer is looked up through the one before, so a missing generator or player ends the
    // chain without a crash.
    if (SceneObject* map = scene_->find("Map")) gen = map->getComponent<mapGenerator>();
    if (gen && gen->player) player = gen->player->getComponent<testPlayer>();
    if (player) use = player->useBut.get();
}

PlayedLevel::~PlayedLevel() {
    // The loop goes before the scene because its hooks reach into it.
    loop_.reset();
    scene_.reset();
    Scene::setActive(nullptr);
    AudioEngine::shutdown();
    Input::install(nullptr);
    Input::reset();
    if (drawing_ == Drawing::WithInterface) ui::Canvas::setScreenSize(Vec2{1920.0f, 1080.0f});
}

void PlayedLevel::frame() {
    loop_->runFrame(kFrame);
    ++frame_;
}

void PlayedLevel::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// The condition is tested after each frame, so one that already holds still costs a frame and
// returns 1; -1 means the limit ran out.
int PlayedLevel::framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
        frame();
        if (done()) return i;
    }
    return -1;
}

// Needs a level made with drawing. The picture costs one frame of game time, and its pixels are
// read before endFrame closes the frame that the render hook left open.
Image PlayedLevel::shoot() {
    drawNext_ = true;
    frame();
    drawNext_ = false;
    Image picture = renderer_->readPixels();
    renderer_->endFrame();
    return picture;
}

Vec3 PlayedLevel::eye() const { return player->cam->transform().position(); }

bool PlayedLevel::playerAlive() const { return player->enabled(); }

// Turns the whole way in a single frame by working out the mouse motion that yields the angles.
void PlayedLevel::lookAt(Vec3 target) {
    const Vec3 way = target - eye();
    const float flat = std::sqrt(way.x * way.x + way.z * way.z);
    const float turn = turnBetween(headingOf(player->transform().forward()), headingOf(way));
    // Yrot counts downward as positive: a target 45 degrees below with Yrot at 10 leaves 35 to go.
    const float pitch = glm::degrees(std::atan2(-way.y, flat)) - player->Yrot;
    const float scale = Input::kMouseAxisScale * kFrame;
    // The mouse moved up looks up: a pitch down is a motion down.
    input_->mouseMotion(frame_,
                        Vec2{turn / (scale * GlobalSettings::XSense), -pitch / (scale * GlobalSettings::YSense)});
    frame();
}

// Queues the motion without running a frame, so the caller must run the next one. A target
// straight above or below gives no heading and is skipped.
void PlayedLevel::turnToward(Vec3 target) {
    Vec3 way = target - player->transform().position();
    way.y = 0.0f;
    if (glm::length(way) < 1e-3f) return;
    const float turn = turnBetween(headingOf(player->transform().forward()), headingOf(way));
    // yaw = pixels × the mouse axis scale × XSense × dt
    const float pixels = turn / (Input::kMouseAxisScale * GlobalSettings::XSense * kFrame);
    if (std::abs(pixels) > 0.01f) input_->mouseMotion(frame_, Vec2{pixels, 0.0f});
}

// Holds W and steers anew before each frame. Returns the frames used over all points, where a
// point already within reach costs none, or -1 once one point has used up its patience.
int PlayedLevel::walk(const std::vector<Vec3>& points, float reach) {
    constexpr int kPatience = 60 * 8; // frames to reach one point
    input_->keyDown(frame_, KeyCode::W);
    int taken = 0;
    for (const Vec3& p : points) {
        for (int i = 0; i < kPatience; ++i, ++taken) {
            Vec3 way = p - player->transform().position();
            way.y = 0.0f;
            if (glm::length(way) < reach) break;
            turnToward(p);
            frame();
            if (i == kPatience - 1) {
                // W is released on this way out too, or the player would walk on in later frames.
                input_->keyUp(frame_, KeyCode::W);
                return -1;
            }
        }
    }
    input_->keyUp(frame_, KeyCode::W);
    return taken;
}

// Places the player back metres from the target, toward the middle of its cell or, with facing,
// along the target's forward. With the target at x = 2, the middle at x = 0 and back 0.9, the
// player stands at x = 1.1. The target must lie in an existing cell.
void PlayedLevel::standBefore(const SceneObject& target, float back, bool facing) {
    const Vec3 at = target.transform().position();
    const IVec2 c = gen->positionToCell(at);
    gen->setEnable(c.x, c.y, true);
    const Vec3 middle = gen->transform().position() + gen->cellPosition(*gen->cellAt(c.x, c.y));
    Vec3 away = facing ? target.transform().forward() : middle - at;
    away.y = 0.0f;
    // A target right at the middle gives no direction to normalize, so +z stands in.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 p = player->transform().position();
    player->transform().setPosition(Vec3{at.x + away.x * back, p.y, at.z + away.z * back});
    frames(10);
}

// Unlike standBefore, this takes the height from the given point and runs no frames.
void PlayedLevel::putPlayer(Vec3 at) {
    const IVec2 c = gen->positionToCell(at);
    gen->cellAt(c.x, c.y)->enabl(true);
    player->transform().setPosition(at);
}

// The release is stamped after the held frames, so heldFrames sets the length of the press; two
// more frames let the game respond to it.
void PlayedLevel::pressE(int heldFrames) {
    input_->keyDown(frame_, KeyCode::E);
    frames(heldFrames);
    input_->keyUp(frame_, KeyCode::E);
    frames(2);
}

} // namespace deeper
