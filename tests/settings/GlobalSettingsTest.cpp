/*
 * Tests settings that live in statics and so outlast any scene. Adding a GlobalSettings component
 * to a scene loads them from the preferences store and passes the picture ones to the shared
 * render pipeline. Loading a second scene models a scene change within one run; restartProgram()
 * models a new run, with the statics reset and the same store file named again. Brightness and
 * anti-aliasing are stored when they change, the others by Save() or on quitting, and the tests
 * tell these apart by loading again and looking at what survived.
 */
#include "settings/GlobalSettings.h"

#include "SettingsTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace deeper {
namespace {

class GlobalSettingsTest : public ::testing::Test {
protected:
    // The statics last as long as the process, so they are reset here as well as in TearDown().
    // The pipeline is new for each test: a scale or sample count found on it was set by that test.
    void SetUp() override {
        Log::setConsole(false);
        prefsFile = test::usePrefsOfThisTest();
        test::resetSettingsStatics();
        pipeline = std::make_shared<RenderPipelineSettings>();
    }
    void TearDown() override { test::resetSettingsStatics(); }

    // A scene with a GlobalSettings object being loaded.
    GlobalSettings& loadSceneWithSettings(bool withPipeline = true) {
        // Earlier scenes stay alive beside the new one. The vector holds pointers, so its growth
        // does not move a scene and the returned reference stays valid until restartProgram()
        // clears the list.
        scenes.push_back(std::make_unique<Scene>("scene"));
        auto settings = std::make_unique<GlobalSettings>();
        // The pipeline has to be set before the component is added: adding it runs the load, and
        // the tests read the results straight afterwards without running a frame.
        if (withPipeline) settings->pipelineCc.setShared(pipeline);
        return static_cast<GlobalSettings&>(scenes.back()->create("Settings").addComponent(std::move(settings)));
    }
    // What the next run of the program starts from.
    void restartProgram() {
        // Nothing here calls applicationQuit(), so a test that wants the save on quitting must
        // call it before this. References to earlier scenes or their components dangle from here
        // on.
        scenes.clear();
        test::resetSettingsStatics();
        Prefs::setFile(prefsFile);
    }

    std::filesystem::path prefsFile;
    std::shared_ptr<RenderPipelineSettings> pipeline;
    std::vector<std::unique_ptr<Scene>> scenes;
};

TEST_F(GlobalSettingsTest, AFirstRunLoadsTheDefaultsAndStoresOnlyTheAntiAliasingChoice) {
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::XSense, 120.0f);
    EXPECT_EQ(GlobalSettings::YSense, 100.0f);
    EXPECT_EQ(GlobalSettings::renderQuality, 0.5f);
    EXPECT_EQ(GlobalSettings::MSAA, 2);
    EXPECT_EQ(GlobalSettings::pipeline, pipeline);
    EXPECT_EQ(pipeline->renderScale(), 0.5f);
    // The MSAA setting is a choice, not a sample count: choice 2 gives 4 samples.
    EXPECT_EQ(pipeline->msaaSampleCount(), 4);
    // The fallback of -100 is no valid choice, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(Prefs::GetInt("MSAA", -100), 2);
    for (const char* key : {"XSense", "YSense", "renderQuality"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(GlobalSettings::maxXSense, 250.0f);
    EXPECT_EQ(GlobalSettings::maxYSense, 250.0f);
}

TEST_F(GlobalSettingsTest, StoredSettingsAreAppliedAtCreation) {
    // Every stored value differs from its first-run default (120, 100, 0.5 and 2), so a load that
    // ignored the store would fail.
    Prefs::SetFloat("XSense", 200.0f);
    Prefs::SetFloat("YSense", 62.5f);
    Prefs::SetFloat("renderQuality", 0.75f);
    Prefs::SetInt("MSAA", 0);
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::XSense, 200.0f);
    EXPECT_EQ(GlobalSettings::YSense, 62.5f);
    EXPECT_EQ(pipeline->renderScale(), 0.75f);
    EXPECT_EQ(GlobalSettings::MSAA, 0);
    EXPECT_EQ(pipeline->msaaSampleCount(), 0);
}

// Applied one after another: each choice is stored at once; one outside 0..2 is
// kept and stored but leaves the pipeline's sample count as it was.
TEST_F(GlobalSettingsTest, EachAntiAliasingChoiceReachesThePipelineAndTheStore) {
    loadSceneWithSettings();
    // Each choice outside the range follows a valid one, whose sample count must remain: 3 after 2
    // keeps 4 samples, -1 after 1 keeps 2, and 7 after 0 keeps 0.
    const struct {
        int32_t choice;
        int samples;
    } steps[] = {{0, 0}, {1, 2}, {2, 4}, {3, 4}, {1, 2}, {-1, 2}, {0, 0}, {7, 0}};
    for (const auto& step : steps) {
        GlobalSettings::changeSmoothingParameters(step.choice);
        EXPECT_EQ(GlobalSettings::MSAA, step.choice);
        EXPECT_EQ(pipeline->msaaSampleCount(), step.samples) << "choice " << step.choice;
        EXPECT_EQ(Prefs::GetInt("MSAA", -100), step.choice);
    }
}

TEST_F(GlobalSettingsTest, UnsavedChangesAreDiscardedByTheNextSceneWithSettings) {
    loadSceneWithSettings();
    GlobalSettings::XSense = 200.0f;
    GlobalSettings::YSense = 50.0f;
    GlobalSettings::changeSmoothingParameters(1);
    // Neither sensitivity was ever stored, so this load puts the defaults 120 and 100 back over
    // 200 and 50.
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::XSense, 120.0f);
    EXPECT_EQ(GlobalSettings::YSense, 100.0f);
    EXPECT_EQ(GlobalSettings::MSAA, 1) << "the anti-aliasing choice is stored on every change";

    GlobalSettings::XSense = 200.0f;
    GlobalSettings::renderQuality = 0.3f;
    GlobalSettings::Save();
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::XSense, 200.0f);
    EXPECT_EQ(GlobalSettings::renderQuality, 0.3f);
    EXPECT_EQ(pipeline->renderScale(), 0.3f);
}

TEST_F(GlobalSettingsTest, QuittingSavesAndTheNextRunLoadsIt) {
    // Built by hand because the test needs the scene itself to quit it; loadSceneWithSettings()
    // returns only the component.
    Scene& scene = *scenes.emplace_back(std::make_unique<Scene>("level"));
    auto settings = std::make_unique<GlobalSettings>();
    settings->pipelineCc.setShared(pipeline);
    scene.create("Settings").addComponent(std::move(settings));
    // With a maximum of 250 this is 200, and the next line gives 250. The float product rounds to
    // exactly 200, so the exact comparison below holds.
    GlobalSettings::XSense = 0.8f * GlobalSettings::maxXSense;
    GlobalSettings::YSense = 1.0f * GlobalSettings::maxYSense;
    scene.applicationQuit();

    restartProgram();
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::XSense, 200.0f);
    EXPECT_EQ(GlobalSettings::YSense, 250.0f);
}

TEST_F(GlobalSettingsTest, AfterClearingTheStoreTheNextRunIsAFirstRunAgain) {
    loadSceneWithSettings();
    GlobalSettings::XSense = 10.0f;
    GlobalSettings::Save();
    GlobalSettings::changeSmoothingParameters(0);
    // A key besides the settings' own: its absence at the end shows that the whole store was
    // cleared.
    Prefs::SetInt("firstTime", 1);
    // Clearing comes after the last change, since Save() or another anti-aliasing choice would
    // write keys again.
    Prefs::DeleteAll();

    restartProgram();
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::XSense, 120.0f);
    EXPECT_EQ(GlobalSettings::MSAA, 2);
    EXPECT_EQ(Prefs::GetInt("firstTime", -1), -1);
}

// A scene whose settings object names no pipeline: the failure is logged, the frame
// goes on; the sensitivities before the failing step are loaded.
TEST_F(GlobalSettingsTest, AMissingPipelineFailsTheCreationStepWithALogLine) {
    Prefs::SetFloat("XSense", 77.0f);
    // The capture must exist before the scene is loaded, because the error is logged during that
    // load.
    LogCapture log;
    loadSceneWithSettings(false);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("pipeline"));
    EXPECT_EQ(GlobalSettings::XSense, 77.0f);
    // The load stops at the missing pipeline before it stores the anti-aliasing choice, which a
    // complete first run does.
    EXPECT_FALSE(Prefs::HasKey("MSAA"));
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

TEST_F(GlobalSettingsTest, BrightnessIsStoredReachesTheFinalPassAndStaysWithinItsRange) {
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::brightness, 1.0f) << "as designed on a first run";
    EXPECT_EQ(pipeline->playerBrightness, 1.0f);
    EXPECT_FALSE(Prefs::HasKey("brightness")) << "a first run stores nothing new";
    // Values beyond the limits are clamped. NaN, which no comparison can place in a range, becomes
    // 1.0; as the step before left the minimum, this is a reset and not the old value kept. The
    // last step leaves 0.8 for the restart below.
    const struct {
        float asked;
        float kept;
    } steps[] = {{1.4f, 1.4f},
                 {5.0f, GlobalSettings::maxBrightness},
                 {0.1f, GlobalSettings::minBrightness},
                 {std::nanf(""), 1.0f},
                 {0.8f, 0.8f}};
    for (const auto& step : steps) {
        GlobalSettings::changeBrightness(step.asked);
        EXPECT_EQ(GlobalSettings::brightness, step.kept) << step.asked;
        EXPECT_EQ(pipeline->playerBrightness, step.kept);
        EXPECT_EQ(Prefs::GetFloat("brightness", -1.0f), step.kept) << "stored at once";
    }
    restartProgram();
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::brightness, 0.8f) << "the next run starts from the stored value";
    EXPECT_EQ(pipeline->playerBrightness, 0.8f);
    // The two factors multiply: 0.8 from the player times 1.5 from the look gives 1.2. The product
    // is rounded, hence the tolerant comparison.
    pipeline->brightness = 1.5f;
    EXPECT_FLOAT_EQ(pipeline->finalGamma(), 1.2f) << "the player's setting on top of the look's own";
}

TEST_F(GlobalSettingsTest, ADamagedStoredBrightnessFallsBackToTheDesignedPicture) {
    // Written directly to the store, past the clamping in changeBrightness(), so the load itself
    // has to raise -3 to the minimum.
    Prefs::SetFloat("brightness", -3.0f);
    loadSceneWithSettings();
    EXPECT_EQ(GlobalSettings::brightness, GlobalSettings::minBrightness);
}

} // namespace
} // namespace deeper
