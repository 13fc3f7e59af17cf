/*
 * Sets up and drives the game for the flow tests: data roots, a clean preferences file, scripted
 * input, a local advertising client, physics and a frame loop. In each frame input goes to the
 * advertisement first and to the scene's interface only if it was not taken, and scene changes are
 * carried out after the frame. Tests start a scene with startIn and then advance time through
 * frames, directly or through the tap and key helpers.
 */
#include "GameFlowFixture.h"

#include "app/Registration.h"
#include "level/mapGenerator.h"
#include "menus/SceneLoader.h"
#include "platform/ads/Advertisement.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

namespace deeper::test {

namespace {
constexpr IVec2 kScreen{1280, 720};
}

void resetFlowStatics() {
    GlobalSettings::pipeline.reset();
    GlobalSettings::XSense = 120.0f;
    GlobalSettings::YSense = 100.0f;
    GlobalSettings::MSAA = 0;
    GlobalSettings::captions = false;
    GlobalSettings::renderQuality = 0.0f;
    LanguageData::loadLanguageID = -1;
    LanguageData::defaultData.clear();
    LanguageData::LoadingHintsData.clear();
    SceneLoader::CurrentSceneId = 0;
    SceneLoader::sceneLoadingOper.reset();
    SceneLoader::loadingWithTranslation.clear();
    mapGenerator::difficulty = 0;
    mapGenerator::sameLevel = false;
}

void GameFlowTest::SetUp() {
    Log::setConsole(false);
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    Layers::useForDataFiles();
    registerAllTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "menus" /
                        (std::string(info->test_suite_name()) + "." + info->name());
    // Removes what an earlier run stored, so each test begins without preferences. The folder
    // carries the suite and test name, which keeps tests from sharing a file.
    std::filesystem::remove_all(folder);
    prefsFile = folder / "prefs.txt";
    Prefs::setFile(prefsFile);
    resetFlowStatics();
    Time::reset();
    script = std::make_shared<ScriptedInput>();
    script->screenSize(0, kScreen);
    Input::install(script);
    ads = std::make_shared<TestAdsClient>();
    Advertisement::install(ads);
    physics = std::make_unique<PhysicsWorld>();
    events = std::make_unique<ui::EventSystem>();
    ui::Canvas::setScreenSize(Vec2(kScreen));
    FrameHooks hooks;
    hooks.pollInput = [this] {
        Input::update(Time::deltaTime());
        // While this returns true the scene gets no pointer events, so taps cannot pass through an
        // advertisement to the screen below.
        if (Advertisement::frame(Time::deltaTime())) return;
        if (Scene* scene = SceneManager::activeScene()) events->processInput(*scene, Input::state());
    };
    hooks.physicsStep = [this](float dt) { physics->step(dt); };
    hooks.afterFrame = [this] {
        const Scene* before = SceneManager::activeScene();
        SceneManager::afterFrame();
        // A new active scene means the event system may still refer to objects of the old one, so
        // its state is dropped.
        if (SceneManager::activeScene() != before) events->reset();
    };
    hooks.scene = [] { return SceneManager::activeScene(); };
    loop = std::make_unique<FrameLoop>(hooks);
}

void GameFlowTest::TearDown() {
    // The scene goes first, while the input and advertising services it may use are still
    // installed.
    SceneManager::shutdown();
    Advertisement::install(nullptr);
    Input::install(nullptr);
    resetFlowStatics();
}

void GameFlowTest::startIn(int number) {
    SceneManager::LoadScene(number);
    // LoadScene only records the request; this carries it out, so the scene is active before the
    // first frame runs.
    SceneManager::afterFrame();
}

void GameFlowTest::frames(int count) {
    for (int i = 0; i < count; ++i) loop->runFrame(1.0f / 60.0f);
}

bool GameFlowTest::runUntilScene(int number, int limit) {
    for (int i = 0; i < limit; ++i) {
        // Checked before each frame, so no frame runs if the scene is already there; the last
        // return covers the change made by the final frame.
        if (SceneManager::activeSceneNumber() == number) return true;
        frames();
    }
    return SceneManager::activeSceneNumber() == number;
}

void GameFlowTest::tapAt(Vec2 pixel) {
    // The press falls on the next frame to be run and the release on the one after, so exactly two
    // frames use up the tap.
    const int64_t next = script->frame();
    script->pointerDown(next, 0, pixel).pointerUp(next + 1, 0);
    frames(2);
}

void GameFlowTest::tap(const std::string& path) {
    SceneObject* object = SceneManager::activeScene()->find(path);
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_NE(object, nullptr) << "no " << path << " in scene " << SceneManager::activeSceneNumber();
    const ui::Rect r = ui::RectTransform::screenRectOf(*object);
    tapAt((r.min + r.max) * 0.5f);
}

void GameFlowTest::pressKey(KeyCode key) {
    script->tap(script->frame(), key);
    frames(2);
}

void GameFlowTest::restartProcess() {
    SceneManager::shutdown();
    resetFlowStatics();
    // The same file again, so stored choices survive while the statics are back at their starting
    // values.
    Prefs::setFile(prefsFile);
}

} // namespace deeper::test
