#include "app/App.h"

#include "app/FlyCamera.h"

#include "app/HeadlessReport.h"
#include "app/MonsterFreeLevel.h"
#include "app/Registration.h"
#include "app/ReplaySettings.h"
#include "app/StateHash.h"
#include "controls/Autopilot.h"
#include "controls/GamepadBindings.h"
#include "controls/canvasMobileController.h"
#include "level/LevelMapPrinter.h"
#include "level/mapGenerator.h"
#include "menus/SceneLoader.h"
#include "navigation/WayPointsEditor.h"
#include "platform/ads/Advertisement.h"
#include "platform/ads/TestAdsClient.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/RecordingInput.h"
#include "platform/input/ReplayFile.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ReplayWriter.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/DebugLines.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string_view>

namespace deeper {

namespace {
constexpr const char* kPipelineAsset = "settings/pipeline.json";
constexpr const char* kSceneTableAsset = "scenes/scenes.json";
constexpr int kLoadingScene = 1;

// A display SDL can open a window on. The offscreen and dummy drivers draw
// nowhere a person can see, so they count as no display.
bool haveDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Says what is wrong with the folder before the game starts, naming where it looked.
bool checkDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::exists(folder / kSceneTableAsset, error)) return true;
    Log::error("no game data in " + std::filesystem::absolute(folder, error).string() + " (" + kSceneTableAsset +
               " is missing): keep data/ beside the game, or name the data folder with --data DIR");
    return false;
}

// The screenshot goes to a file in a folder that exists; the game makes no folders.
bool checkScreenshotPath(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        Log::error("--screenshot " + file.string() + " is a folder: give a file name, such as " +
                   (file / "shot.png").string());
        return false;
    }
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        Log::error("--screenshot " + file.string() + ": the folder " + folder.string() + " does not exist");
        return false;
    }
    return true;
}

bool levelFailed() { return mapGenerator::generator && mapGenerator::generator->generationFailed(); }

// How often a recording notes the state: every five seconds at 60 frames a second.
constexpr int64_t kCheckpointFrames = 300;

uint64_t activeStateHash() {
    const Scene* scene = SceneManager::activeScene();
    return scene ? StateHash::of(*scene) : 0;
}

} // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() = default;

void App::prepare() {
    Assets::setDataRoot(options_.dataDir);
    // The build writes the generated assets beside the executable.
    Assets::setGeneratedRoot(executableFolder() / "assets");
    if (!options_.prefsFile.empty()) {
        Prefs::setFile(options_.prefsFile);
    } else if (options_.headless) {
        // A demo run reads the player's settings but leaves them as they were.
        Prefs::setReadOnly(true);
    }
    registerAllTypes();
    seed_ = options_.seed ? *options_.seed
                          : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::initState(seed_);
    Log::info("seed " + std::to_string(seed_) + " (replay with --seed " + std::to_string(seed_) + ")");
}

bool App::loadReplay() {
    try {
        ReplayFile replay = ReplayFile::load(options_.replayFile);
        applyRecordedSettings(replay, options_.replayFile, options_);
        recordedHash_ = replay.stateHash;
        checkpoints_ = std::move(replay.checkpoints);
        replay_ = std::make_shared<ReplayInput>(
            std::move(replay.frames), [this](IVec2 view) { replayedView_ = view; },
            [this](int64_t played) { compareCheckpoint(played); });
    } catch (const GameError& e) {
        Log::error(std::string("--replay ") + e.what());
        return false;
    }
    // A replay runs as fast as it can on the recorded frame times, with nothing drawn.
    options_.headless = true;
    options_.screenshot.clear();
    return true;
}

bool App::openRecording() {
    if (options_.recordFile.empty()) return true;
    try {
        recorder_ = std::make_unique<ReplayWriter>(options_.recordFile);
    } catch (const GameError& e) {
        Log::error(std::string("--record ") + e.what());
        return false;
    }
    return true;
}

void App::startRecording() {
    if (!recorder_) return;
    try {
        // Now, when the host has settled what depends on the machine (touch controls on a touch screen).
        recorder_->start(recordedSettings(options_, seed_));
    } catch (const GameError& e) {
        Log::error(std::string("--record ") + e.what() + "; the run goes on unrecorded");
        recorder_.reset();
        return;
    }
    auto sink = [this](const InputFrame& frame) {
        if (!recorder_) return;
        try {
            // The frame is starting: the state is the one the frames so far left.
            if (recorder_->frames() > 0 && recorder_->frames() % kCheckpointFrames == 0) {
                recorder_->checkpoint(activeStateHash());
            }
            if (recorder_->full()) {
                // The longest run a replay holds: it ends here, on the state before this frame.
                recorder_->finish(activeStateHash());
                Log::error("--record: " + recorder_->file().string() + " holds the first " +
                           std::to_string(recorder_->frames()) + " frames only (the most a replay keeps)");
                return;
            }
            recorder_->write(frame);
        } catch (const GameError& e) {
            Log::error(std::string("--record ") + e.what() + "; the run goes on unrecorded");
            recorder_.reset();
        }
    };
    auto view = [this] { return renderer_->size(); };
    Input::install(std::make_shared<RecordingInput>(Input::installedBackend(), std::move(sink), std::move(view)));
}

bool App::finishRecording() {
    if (!recorder_ || recorder_->finished()) return true;
    const uint64_t hash = activeStateHash();
    try {
        recorder_->finish(hash);
    } catch (const GameError& e) {
        Log::error(std::string("--record ") + e.what());
        return false;
    }
    Log::info("recorded " + std::to_string(recorder_->frames()) + " frames to " + recorder_->file().string() +
              " (state hash " + formatStateHash(hash) + ")");
    return true;
}

void App::compareCheckpoint(int64_t played) {
    while (nextCheckpoint_ < checkpoints_.size() &&
           checkpoints_[nextCheckpoint_].frame < static_cast<uint64_t>(played)) {
        ++nextCheckpoint_;
    }
    if (diverged_ || nextCheckpoint_ >= checkpoints_.size() ||
        checkpoints_[nextCheckpoint_].frame != static_cast<uint64_t>(played)) {
        return;
    }
    const ReplayFile::Checkpoint& expected = checkpoints_[nextCheckpoint_++];
    const uint64_t hash = activeStateHash();
    if (hash == expected.stateHash) {
        lastAgreed_ = played;
        return;
    }
    // Nothing after this point can agree again: stop here and say where it parted.
    diverged_ = true;
    Log::error("--replay " + options_.replayFile + ": the run went another way between frame " +
               std::to_string(lastAgreed_) + " and frame " + std::to_string(played) + " (state hash " +
               formatStateHash(hash) + ", the recording's " + formatStateHash(expected.stateHash) +
               "): the game or its data differ from the recording's");
    SceneManager::Quit();
}

bool App::checkReplay() const {
    if (diverged_) return false;
    const uint64_t hash = activeStateHash();
    if (hash != recordedHash_) {
        Log::error("--replay " + options_.replayFile + ": the run ended with state hash " + formatStateHash(hash) +
                   ", the recording with " + formatStateHash(recordedHash_) +
                   ": the game or its data differ from the recording's");
        return false;
    }
    std::cout << "Replay " << options_.replayFile << ": " << replay_->frameCount() << " frames, state hash "
              << formatStateHash(hash) << " as recorded.\n";
    return true;
}

int App::run() {
    if (!checkDataFolder(options_.dataDir)) return 1;
    if (!options_.replayFile.empty() && !loadReplay()) return 1;
    if (options_.printMap) {
        Log::setConsole(false);
        Assets::setDataRoot(options_.dataDir);
        registerAllTypes();
        const uint32_t seed = options_.seed.value_or(0);
        return printLevelMap(seed, options_.level, options_.mapJson, std::cout, std::cerr);
    }
    if (!options_.screenshot.empty() && !checkScreenshotPath(options_.screenshot)) return 1;
    if (!options_.headless && !haveDisplay()) {
        Log::info("No display found: running the headless demo.");
        options_.headless = true;
    }
    if (options_.headless && !options_.screenshot.empty() && !haveDisplay()) {
        // Screenshots still work without a display, on SDL's offscreen driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    prepare();
    if (!openRecording()) return 1;
    // A headless run still draws when it is asked for a screenshot (on SDL's
    // offscreen driver when there is no display).
    const bool wantPixels = !options_.headless || !options_.screenshot.empty();
    const bool haveWindow = wantPixels && openWindow();
    startHost();
    if (!SceneManager::activeScene()) {
        // The scene manager has said why; running frames of nothing helps nobody.
        Log::error("scene " + std::to_string(options_.scene) + " did not load: nothing to run");
        shutdown();
        return 1;
    }
    int result = haveWindow && !options_.headless ? runWindowed() : runHeadless();
    if (!finishRecording()) result = 1;
    if (replay_ && !checkReplay()) result = 1;
    shutdown();
    return result;
}

bool App::openWindow() {
    try {
        WindowSettings settings;
        settings.fullscreen = options_.fullscreen;
        window_ = std::make_unique<Window>(settings);
        renderer_ = std::make_unique<GlRenderer>(*window_);
        sdlInput_ = std::make_shared<SdlInput>(window_->sdlWindow());
        GamepadBindings::apply(*sdlInput_);
        Input::install(sdlInput_);
        return true;
    } catch (const std::exception& e) {
        Log::info(std::string("no window (") + e.what() + "): running the headless demo");
        renderer_.reset();
        window_.reset();
        return false;
    }
}

void App::startHost() {
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
    if (replay_) {
        Input::install(replay_);
    } else if (!sdlInput_ || options_.headless) {
        Input::install(options_.inputScript.empty() ? std::make_shared<ScriptedInput>()
                                                    : ScriptedInput::fromFile(options_.inputScript));
    }
    if (options_.autopilot) {
        // In a window the autopilot still drains the window's events, so closing it works.
        const bool windowed = sdlInput_ && !options_.headless;
        autopilot_ = std::make_shared<Autopilot>(Autopilot::Settings{options_.levels}, windowed ? sdlInput_ : nullptr);
        Input::install(autopilot_);
        AutopilotLevel::trace = std::getenv("DEEPER_AUTOPILOT_TRACE") != nullptr;
    }
    // The desktop has no advertising service: the local client shows test panels.
    Advertisement::install(std::make_shared<TestAdsClient>());
    // The settings behaviour and the renderer share one pipeline asset, so that the
    // menus' render scale and anti-aliasing reach the frames.
    try {
        renderer_->setPipeline(Assets::load<RenderPipelineSettings>(kPipelineAsset));
    } catch (const std::exception& e) {
        Log::error(std::string("render pipeline: ") + e.what() + "; using the defaults");
    }
    // A phone plays by touch; a desktop by keyboard and mouse unless asked.
    // The autopilot plays with the keyboard and the mouse, touch screen or not.
    canvasMobileController::touchControls =
        !options_.autopilot && (options_.touch || (window_ && SdlInput::hasTouchScreen()));
    DebugLines::setEnabled(options_.debugDraw || options_.drawWaypoints);
    WayPointsEditor::drawEveryGraph = options_.drawWaypoints;
    AudioEngine::start(AudioEngine::Options{!options_.headless && window_ != nullptr, {}});
    physics_ = std::make_unique<PhysicsWorld>();
    events_ = std::make_unique<ui::EventSystem>();
    startLevelFlags(options_.level);
    // The loading screen the elevator rides into brings back the scene the game
    // started in, not the main menu it would come back to from a menu start.
    if (options_.scene != kLoadingScene) SceneLoader::CurrentSceneId = options_.scene;
    SceneManager::LoadScene(options_.scene);
    // The switch happens at the end of a frame; do it before the first one.
    SceneManager::afterFrame();
    if (Scene* scene = SceneManager::activeScene()) prepareScene(*scene);
    // Last, once every producer of input is installed: whatever plays is recorded.
    startRecording();
}

void App::prepareScene(Scene& scene) const {
    if (options_.fly) useInspectionCamera(scene);
    if (options_.noMonsters) leaveMonstersOut(scene);
}

int App::autopilotResult() const {
    if (autopilot_->outcome() == Autopilot::Outcome::Finished) {
        std::cout << autopilot_->verdict() << '\n';
        return 0;
    }
    const std::string verdict = autopilot_->outcome() == Autopilot::Outcome::Playing
                                    ? "autopilot: stopped after " + std::to_string(autopilot_->levelsFinished()) +
                                          " of " + std::to_string(options_.levels) + " levels"
                                    : autopilot_->verdict();
    std::cerr << verdict << '\n';
    return 1;
}

void App::renderFrame() {
    Scene* scene = SceneManager::activeScene();
    renderer_->beginFrame();
    UiDrawList ui;
    if (scene) {
        if (options_.debugDraw) {
            std::vector<DebugLine> lines;
            physics_->appendDebugLines(lines);
            for (const DebugLine& line : lines) DebugLines::drawLine(line.from, line.to, line.color);
        }
        renderer_->render(*scene);
        ui::UiDrawer::draw(*scene, ui);
    }
    if (Scene* advertisement = Advertisement::overlay()) ui::UiDrawer::draw(*advertisement, ui);
    renderer_->drawUi(ui);
}

namespace {

FrameHooks makeHooks(PhysicsWorld& physics, ui::EventSystem& events, std::function<IVec2()> viewSize,
                     std::function<void(Scene&)> prepare, std::function<void()> render) {
    FrameHooks hooks;
    hooks.pollInput = [&events, viewSize = std::move(viewSize)] {
        Input::update(Time::deltaTime());
        // The interface lays out for the screen it is drawn on, pointers included.
        ui::Canvas::setScreenSize(Vec2(viewSize()));
        // An advertisement on screen takes the pointers; the game under it gets none.
        if (Advertisement::frame(Time::deltaTime())) return;
        if (Scene* scene = SceneManager::activeScene()) events.processInput(*scene, Input::state());
    };
    hooks.physicsStep = [&physics](float dt) { physics.step(dt); };
    hooks.render = [render = std::move(render)] {
        AudioEngine::update();
        render();
    };
    hooks.afterFrame = [&events, prepare = std::move(prepare)] {
        const Scene* before = SceneManager::activeScene();
        SceneManager::afterFrame();
        Scene* now = SceneManager::activeScene();
        if (now == before) return;
        events.reset();
        if (now) prepare(*now);
    };
    hooks.scene = [] { return SceneManager::activeScene(); };
    return hooks;
}

} // namespace

int App::runWindowed() {
    FrameLoop loop(makeHooks(
        *physics_, *events_, [this] { return viewSize(); }, [this](Scene& s) { prepareScene(s); },
        [this] { renderFrame(); }));
    auto last = std::chrono::steady_clock::now();
    int frame = 0;
    while (!SceneManager::quitRequested() && !sdlInput_->quitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        // A stall (a level being generated, a window drag) counts as one slow frame.
        const float delta = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0001f, 0.1f);
        last = now;
        loop.runFrame(delta);
        if (sdlInput_->takeFullscreenToggle()) window_->toggleFullscreen();
        ++frame;
        if (levelFailed()) return 1; // the generator has said why
        if (autopilot_ && autopilot_->outcome() != Autopilot::Outcome::Playing) return autopilotResult();
        if (options_.frames > 0 && frame >= options_.frames) {
            if (!writeScreenshot()) return 1;
            return autopilot_ ? autopilotResult() : 0;
        }
        renderer_->endFrame();
    }
    return autopilot_ ? autopilotResult() : 0;
}

IVec2 App::viewSize() const { return replayedView_.value_or(renderer_->size()); }

bool App::writeScreenshot() {
    if (options_.screenshot.empty()) return true;
    try {
        renderer_->writeScreenshot(options_.screenshot);
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string("--screenshot: ") + e.what());
        return false;
    }
}

int App::runHeadless() {
    FrameLoop loop(makeHooks(
        *physics_, *events_, [this] { return viewSize(); }, [this](Scene& s) { prepareScene(s); },
        [this] { renderFrame(); }));
    // A replay runs its recorded frames on their recorded times; the autopilot plays
    // until it is done, unless --frames says otherwise.
    const int64_t frames = replay_               ? replay_->frameCount()
                           : options_.frames > 0 ? options_.frames
                           : autopilot_          ? std::numeric_limits<int64_t>::max()
                                                 : 600;
    int64_t ran = 0;
    for (; ran < frames && !SceneManager::quitRequested(); ++ran) {
        loop.runFrame(replay_ ? replay_->nextDeltaTime() : 1.0f / 60.0f);
        renderer_->endFrame();
        if (levelFailed()) return 1; // the generator has said why; no report of a level never built
        if (autopilot_ && autopilot_->outcome() != Autopilot::Outcome::Playing) {
            ++ran;
            break;
        }
    }
    const bool written = writeScreenshot();
    writeHeadlessReport(std::cout, seed_, static_cast<int>(std::min<int64_t>(ran, std::numeric_limits<int>::max())));
    if (!written) return 1;
    return autopilot_ ? autopilotResult() : 0;
}

void App::shutdown() {
    SceneManager::shutdown();
    AudioEngine::shutdown();
    physics_.reset();
    renderer_.reset();
    Input::install(nullptr);
    Advertisement::install(nullptr);
    sdlInput_.reset();
    window_.reset();
}

} // namespace deeper
