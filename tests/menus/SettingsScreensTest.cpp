/*
 * Plays the main menu and the in-game pause menu with taps and checks when a changed setting takes
 * effect and when it reaches the store. OpenSettings starts scene 0 and opens its settings panel,
 * while PauseMenu starts the level as scene 2 and works from there. Both read results from the
 * static GlobalSettings and from Prefs, so a restart of the process is what tells a stored value
 * from one merely held in memory. The frames run between taps give the fades time to finish.
 */
#include "GameFlowFixture.h"

#include "level/mapGenerator.h"
#include "menus/BrightnessCalibration.h"
#include "menus/InGameMunu.h"
#include "menus/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

namespace deeper::test {
namespace {

// A path that finds nothing throws with the path in the message, which ends the test there. The
// object found must carry a Slider, as its component is dereferenced directly.
ui::Slider& sliderAt(const std::string& path) {
    SceneObject* object = SceneManager::activeScene()->find(path);
    if (!object) throw std::runtime_error("no " + path);
    return *object->getComponent<ui::Slider>();
}

class OpenSettings : public GameFlowTest {
protected:
    void openMainMenuSettings() {
        Prefs::SetInt("firstTime", 1);
        startIn(0);
        frames(2);
        tap("MenuCanvas/MainMenu/Settings");
        frames(30); // the fades
    }
    // Goes through real input, so the slider's own callbacks run. A fraction of 0 is the left end
    // of the handle's travel and 1 the right: on a slider 224 pixels wide the insets leave 200,
    // and 0.75 taps 162 pixels from the left edge.
    void slide(const std::string& path, float fraction) {
        // The handle travels between insets of 18 canvas units at either end.
        const ui::Rect r = ui::RectTransform::screenRectOf(sliderAt(path).object());
        // 18 units times 720 / 1080 make 12 pixels, the same distance the pause menu test keeps
        // from the right edge to reach the maximum.
        const float inset = 18.0f * 720.0f / 1080.0f;
        tapAt(Vec2(r.min.x + inset + (r.width() - 2.0f * inset) * fraction, r.center().y));
    }
};

// Brightness is stored as the slider moves, the sensitivity only on Back, and the render scale is
// applied only when a scene starts again.
TEST_F(OpenSettings, SlidersWriteTheSettingsAndTheySurviveARestartOfTheGame) {
    openMainMenuSettings();
    slide("MenuCanvas/SettingsPanel/XSens", 0.5f);
    EXPECT_NEAR(GlobalSettings::XSense, 125.0f, 2.0f) << "half way is half the maximum";
    slide("MenuCanvas/SettingsPanel/Quality", 0.75f);
    const float quality = GlobalSettings::renderQuality;
    EXPECT_NEAR(quality, 0.75f, 0.02f);
    EXPECT_EQ(GlobalSettings::pipeline->renderScale(), 0.5f) << "the main menu's render scale waits for the next scene";
    slide("MenuCanvas/SettingsPanel/Brightness", 1.0f);
    EXPECT_EQ(GlobalSettings::brightness, GlobalSettings::maxBrightness);
    EXPECT_EQ(Prefs::GetFloat("brightness", 0.0f), GlobalSettings::maxBrightness) << "stored at once";
    // The tap only lands near 125, so the value reached is kept and compared exactly after the
    // restart.
    const float xSense = GlobalSettings::XSense;
    EXPECT_FALSE(Prefs::HasKey("XSense")) << "sensitivities wait for the way back";
    tap("MenuCanvas/SettingsPanel/Back");
    EXPECT_EQ(Prefs::GetFloat("XSense", 0.0f), xSense);

    restartProcess();
    startIn(0);
    frames(2);
    EXPECT_EQ(GlobalSettings::XSense, xSense);
    EXPECT_EQ(GlobalSettings::renderQuality, quality);
    EXPECT_EQ(GlobalSettings::pipeline->renderScale(), quality);
    EXPECT_EQ(GlobalSettings::brightness, GlobalSettings::maxBrightness);
    // This slider holds a fraction of the maximum of 250, so 125 reads as 0.5, while the
    // brightness slider holds the setting itself.
    EXPECT_NEAR(sliderAt("MenuCanvas/SettingsPanel/XSens").value(), xSense / 250.0f, 1e-6f);
    EXPECT_EQ(sliderAt("MenuCanvas/SettingsPanel/Brightness").value(), GlobalSettings::maxBrightness);
}

TEST_F(OpenSettings, CaptionsAreOffUntilChosenAndTheChoiceIsStoredAtOnce) {
    openMainMenuSettings();
    EXPECT_FALSE(GlobalSettings::captions);
    const std::string path = "MenuCanvas/SettingsPanel/Captions";
    auto* list = SceneManager::activeScene()->find(path)->getComponent<ui::OptionList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->value(), 0);
    EXPECT_EQ(list->options.at(0), LanguageData::GetTranslationById(17, 0));
    tap(path);
    ASSERT_TRUE(list->isOpen());
    const ui::Rect popup = list->popupRect();
    // Items are stacked from the popup's top and are itemHeight * 0.667 pixels high on screen, so
    // one and a half heights down is the middle of the second.
    tapAt(Vec2(popup.center().x, popup.max.y - list->itemHeight * 0.667f * 1.5f)); // the second item: on
    EXPECT_TRUE(GlobalSettings::captions);
    EXPECT_EQ(Prefs::GetInt("captions", 0), 1) << "stored the moment it is picked";

    restartProcess();
    startIn(0);
    frames(2);
    EXPECT_TRUE(GlobalSettings::captions);
    tap("MenuCanvas/MainMenu/Settings");
    frames(30);
    EXPECT_EQ(SceneManager::activeScene()->find(path)->getComponent<ui::OptionList>()->value(), 1);
}

TEST_F(OpenSettings, TheCalibrationMarkBrightensWithTheSettingAsTheShadowsDo) {
    openMainMenuSettings();
    auto* calibration = SceneManager::activeScene()->findComponent<BrightnessCalibration>();
    ASSERT_NE(calibration, nullptr);
    // Reads the mark anew on each call, so the dim value has to be copied before the slider moves
    // again.
    const auto grey = [&] { return calibration->mark->color.r; };
    slide("MenuCanvas/SettingsPanel/Brightness", 0.0f);
    const float dim = grey();
    slide("MenuCanvas/SettingsPanel/Brightness", 1.0f);
    EXPECT_GT(grey(), dim * 2.0f);
    EXPECT_FLOAT_EQ(grey(), BrightnessCalibration::markGrey(calibration->markLevel, GlobalSettings::maxBrightness));
    EXPECT_EQ(GlobalSettings::pipeline->playerBrightness, GlobalSettings::maxBrightness);
}

class PauseMenu : public GameFlowTest {
protected:
    // The random state is fixed before the scene starts, so the level is generated from the same
    // seed in each test. If the menu is missing, the fatal assertion makes GoogleTest skip the
    // test body.
    void SetUp() override {
        GameFlowTest::SetUp();
        Prefs::SetInt("firstTime", 1);
        Random::initState(11);
        SceneLoader::CurrentSceneId = 2; // arrived through the loading screen
        startIn(2);
        frames(3);
        menu = InGameMunu::menu;
        ASSERT_NE(menu, nullptr);
    }
    uint64_t layoutHash() const { return mapGenerator::generator->layoutHash(); }
    // Belongs to the level scene, so the tests stop using it once they have left for another
    // scene.
    InGameMunu* menu = nullptr;
};

TEST_F(PauseMenu, SlidersActAtOnceAndOnlyTheMainMenuStoresThem) {
    pressKey(KeyCode::Escape);
    frames(40);
    tap("InGameMenu/MenuCanv/Settings");
    frames(70);
    ASSERT_TRUE(menu->enablance);
    const ui::Rect quality = ui::RectTransform::screenRectOf(sliderAt("InGameMenu/SettingsPanel/Quality").object());
    tapAt(Vec2(quality.max.x - 12.0f, quality.center().y));
    EXPECT_NEAR(GlobalSettings::renderQuality, 1.0f, 0.02f);
    EXPECT_EQ(GlobalSettings::pipeline->renderScale(), GlobalSettings::renderQuality) << "live in the level";
    // Values the scene binds: 0 and 1 the sensitivities, 2 the render scale, others nothing.
    sliderAt("InGameMenu/SettingsPanel/XSens").setValueWithoutNotify(0.5f);
    // Setting without notification leaves GlobalSettings alone until ChangedParameter is called by
    // hand. With a maximum of 250, 0.5 stands for 125 and 0.2 for 50.
    sliderAt("InGameMenu/SettingsPanel/YSens").setValueWithoutNotify(0.2f);
    const struct {
        int type;
        float x, y;
    } steps[] = {{3, 120.0f, 100.0f}, {0, 125.0f, 100.0f}, {1, 125.0f, 50.0f}, {-1, 125.0f, 50.0f}};
    // The steps build on each other: type 3 leaves the starting 120 and 100, type 0 moves only X,
    // type 1 only Y, and -1 changes nothing, although both sliders hold new values from the start.
    for (const auto& step : steps) {
        menu->ChangedParameter(step.type);
        EXPECT_EQ(GlobalSettings::XSense, step.x) << step.type;
        EXPECT_EQ(GlobalSettings::YSense, step.y) << step.type;
    }
    EXPECT_FALSE(Prefs::HasKey("XSense"));
    tap("InGameMenu/SettingsPanel/Back");
    frames(70);
    tap("InGameMenu/MenuCanv/Main menu");
    EXPECT_EQ(Prefs::GetFloat("XSense", 0.0f), 125.0f);
    EXPECT_TRUE(runUntilScene(1, 5));
}

// The share of green is (fps / 60) squared, capped at 1, and fpsColor takes the frame time in
// seconds. 45 fps gives 0.75 * 0.75 = 0.5625, and 120 fps stays at full green.
TEST_F(PauseMenu, TheFrameRateIndicatorGoesFromRedToTheScenesGreenByTheSquareOfTheRate) {
    const Color green = menu->fpsGreen;
    const struct {
        float fps;
        float share;
    } cases[] = {{60.0f, 1.0f}, {120.0f, 1.0f}, {45.0f, 0.5625f}, {30.0f, 0.25f}};
    for (const auto& c : cases) {
        const Color shown = menu->fpsColor(1.0f / c.fps);
        const Color expected = InGameMunu::kRed + (green - InGameMunu::kRed) * c.share;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5f) << c.fps << " fps";
    }
}

// The hash is taken first, because the restart replaces the scene. No has to leave the sameLevel
// flag clear and Yes has to set it, and the flag must then lead to the old layout although the
// random source has advanced.
TEST_F(PauseMenu, RestartingAfterTheConfirmationBuildsTheSameLevelAgain) {
    const uint64_t before = layoutHash();
    frames(30); // the level runs a while: the random source moves on
    pressKey(KeyCode::Escape);
    frames(40);
    tap("InGameMenu/MenuCanv/Restart");
    frames(70);
    tap("InGameMenu/RestartPanel/No");
    frames(70);
    EXPECT_FALSE(mapGenerator::sameLevel) << "No leaves the level as it is";
    tap("InGameMenu/MenuCanv/Restart");
    frames(70);
    tap("InGameMenu/RestartPanel/Yes");
    EXPECT_TRUE(mapGenerator::sameLevel);
    ASSERT_TRUE(runUntilScene(1, 5));
    // Scene 1 lies between the two levels and gets a tap before the level is expected.
    tap("LoadingScreen");
    ASSERT_TRUE(runUntilScene(2, 30));
    frames(2);
    EXPECT_EQ(layoutHash(), before) << "the same layout comes back";
    EXPECT_EQ(mapGenerator::difficulty, 0);
}

} // namespace
} // namespace deeper::test
