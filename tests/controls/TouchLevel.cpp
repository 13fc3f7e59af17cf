/*
 * Runs the level scene frame by frame in a hidden window, with finger and mouse events fed in
 * through SDL's own queue. The constructor sets the global state, loads the scene and runs one
 * frame, after which the player, its canvas and its use button can be handed out. Pushed events
 * wait in the queue until a frame polls them, so a gesture has no effect before the next frame.
 * Only shoot draws a picture.
 */
#include "TouchLevel.h"

#include "app/Registration.h"
#include "controls/canvasMobileController.h"
#include "level/mapGenerator.h"
#include "objects/useButton.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawer.h"
#include "platform/ui/UiTree.h"
#include "player/testPlayer.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace deeper::controlstest {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A path is tried under the safe area first and then as a full path, so callers can name a control
// either way; null if neither exists.
SceneObject* findControl(const Scene& scene, const std::string& path) {
    if (SceneObject* o = scene.find(std::string(TouchLevel::kSafeArea) + path)) return o;
    return scene.find(path);
}

} // namespace

TouchLevel::TouchLevel(uint32_t seed, int width, int height, bool drawing) : width_(width), height_(height) {
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
        Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
        registerAllTypes();
    }
    // CTest runs each test in a process of its own, side by side: each keeps its
    // settings in a file of its own, or one test's stored choice reaches another.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "touch";
    const std::filesystem::path prefs =
        std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "controls" / ("prefs_" + owner + ".txt");
    std::filesystem::create_directories(prefs.parent_path());
    // A file left by an earlier run, or by an earlier level in the same test, is dropped so that
    // no stored choice carries over.
    std::filesystem::remove(prefs);
    Prefs::setFile(prefs);
    window_ = std::make_unique<Window>(WindowSettings{.title = "touch",
                                                      .width = width,
                                                      .height = height,
                                                      .resizable = false,
                                                      .highDpi = false,
                                                      .vsync = false,
                                                      .fullscreen = false,
                                                      .hidden = true});
    if (drawing) {
        renderer_ = std::make_unique<GlRenderer>(*window_);
        renderer_->setPipeline(Assets::load<RenderPipelineSettings>("settings/pipeline.json"));
    }
    ui::Canvas::setScreenSize(screen());
    Time::reset();
    Input::reset();
    input_ = std::make_shared<SdlInput>(window_->sdlWindow());
    Input::install(input_);
    Input::update(kFrame); // whatever the window itself queued
    AudioEngine::start(AudioEngine::Options{false, {}});
    // Statics outlive a level, so they are set here, before the scene loads, or values from an
    // earlier level in this process would carry over.
    mapGenerator::difficulty = 0;
    testPlayer::score = 0;
    testPlayer::scoreAdd = 0;
    canvasMobileController::touchControls = true;
    // Seeded before loading, so the random draws made while the scene loads and generates follow
    // from the seed.
    Random::initState(seed);
    scene_ = loadSceneFile("scenes/level.json");
    FrameHooks hooks;
    hooks.pollInput = [this] {
        // Input is updated first, so the UI events work on this frame's state and not the last
        // one's.
        Input::update(Time::deltaTime());
        events_.processInput(*scene_, Input::state());
    };
    hooks.physicsStep = [this](float dt) { physics_.step(dt); };
    hooks.render = [this] {
        AudioEngine::update();
        // shoot raises drawNext_ only after checking that there is a renderer, which is null
        // without drawing. The frame begun below is left open for shoot to read.
        if (!drawNext_) return;
        renderer_->beginFrame();
        renderer_->render(*scene_);
        UiDrawList list;
        ui::UiDrawer::draw(*scene_, list);
        renderer_->drawUi(list);
    };
    hooks.scene = [this] { return scene_.get(); };
    loop_ = std::make_unique<FrameLoop>(hooks);
    frame(); // the generator builds the level in its first update
    mapGenerator* gen = scene_->find("Map")->getComponent<mapGenerator>();
    player = gen->player ? gen->player->getComponent<testPlayer>() : nullptr;
    if (!player) throw std::runtime_error("the level has no player");
    canvas = player->mobileController.get();
    use = player->useBut.get();
}

TouchLevel::~TouchLevel() {
    // The hooks hold this and reach into scene_, so the loop goes before the scene.
    loop_.reset();
    scene_.reset();
    Scene::setActive(nullptr);
    AudioEngine::shutdown();
    Input::install(nullptr);
    Input::reset();
    input_.reset();
    canvasMobileController::touchControls = false;
    ui::Canvas::setScreenSize(Vec2{1920.0f, 1080.0f});
}

void TouchLevel::frame() { loop_->runFrame(kFrame); }

void TouchLevel::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

Vec2 TouchLevel::centreOf(const std::string& path) const {
    const SceneObject* o = findControl(*scene_, path);
    if (!o) throw std::runtime_error("no control " + path);
    return ui::RectTransform::screenRectOf(*o).center();
}

bool TouchLevel::shown(const std::string& path) const {
    const SceneObject* o = findControl(*scene_, path);
    return o && ui::UiTree::isShown(*o);
}

void TouchLevel::pushFinger(uint32_t type, int64_t finger, Vec2 at) const {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // SDL counts from the top left in shares of the window.
    e.tfinger.x = at.x / static_cast<float>(width_);
    // With at counted in pixels from the bottom left, (320, 180) in a 1280 by 720 window becomes x
    // 0.25 and y 0.75.
    e.tfinger.y = 1.0f - at.y / static_cast<float>(height_);
    e.tfinger.pressure = 1.0f;
    if (SDL_PushEvent(&e) != 1) throw std::runtime_error(SDL_GetError());
}

void TouchLevel::fingerDown(int64_t finger, Vec2 at) { pushFinger(SDL_FINGERDOWN, finger, at); }
void TouchLevel::fingerMove(int64_t finger, Vec2 at) { pushFinger(SDL_FINGERMOTION, finger, at); }
void TouchLevel::fingerUp(int64_t finger, Vec2 at) { pushFinger(SDL_FINGERUP, finger, at); }

void TouchLevel::tap(int64_t finger, Vec2 at) {
    fingerDown(finger, at);
    // A frame between the two lets the press be polled by itself, so down and up don't fall into
    // the same frame.
    frame();
    fingerUp(finger, at);
    frame();
}

void TouchLevel::mouseButton(bool down, Vec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    // Flipped in whole pixels, not shares: with a height of 720, a y of 180 becomes 540.
    e.button.y = height_ - static_cast<int>(at.y);
    if (SDL_PushEvent(&e) != 1) throw std::runtime_error(SDL_GetError());
}

Image TouchLevel::shoot() {
    if (!renderer_) throw std::runtime_error("the level was made without drawing");
    drawNext_ = true;
    frame();
    drawNext_ = false;
    // The pixels are read while the frame drawn by the render hook is still open; endFrame closes
    // it only afterwards.
    Image picture = renderer_->readPixels();
    renderer_->endFrame();
    return picture;
}

} // namespace deeper::controlstest
