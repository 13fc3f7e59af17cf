/*
 * Kills the player in a generated level and checks what follows: the figures shown, the reveal of
 * the texts one by one, and the ways out to the main menu or to a new level, with and without an
 * advertisement. The fixture starts the level scene and finds the player; its tests then call Die,
 * run frames and tap buttons by their path. The time format is checked on its own, without a
 * scene.
 */
#include "GameFlowFixture.h"

#include "level/mapGenerator.h"
#include "menus/SceneLoader.h"
#include "menus/deadMenu.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

namespace deeper::test {
namespace {

TEST(DeathScreenTime, PlayTimeShowsHoursAndMinutesOnlyWhenThereAreAny) {
    // Hours and minutes are each left out when zero, even minutes after an hour, while seconds and
    // milliseconds are always written. 3725.5 s is 3600 + 2 × 60 + 5.5. Fractions of a millisecond
    // are cut off, not rounded, so 59.9996 stays below a minute.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {3725.5f, "1h 2min 5s 500ms"}, {42.25f, "42s 250ms"}, {60.0f, "1min 0s 0ms"},
        {59.9996f, "59s 999ms"},       {0.0f, "0s 0ms"},      {3600.0f, "1h 0s 0ms"},
    };
    for (const auto& c : cases) EXPECT_EQ(deadMenu::formatPlayTime(c.seconds), c.text) << c.seconds;
}

class DeathScreen : public GameFlowTest {
protected:
    void SetUp() override {
        // The base comes first because it points Prefs at this test's own file; the value set next
        // must land there.
        GameFlowTest::SetUp();
        Prefs::SetInt("firstTime", 1);
        // Seeded before the scene starts, so that each test plays in the same generated level.
        Random::initState(5);
        startIn(2);
        frames(3); // generation, then the spawned player's first frame
        player = SceneManager::activeScene()->findComponent<testPlayer>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // resetFlowStatics does not cover the score fields, so they would carry over into the next
        // test.
        testPlayer::score = 0;
        testPlayer::scoreAdd = 0;
        GameFlowTest::TearDown();
    }
    SceneObject* find(const std::string& path) { return SceneManager::activeScene()->find(path); }
    // Gives a readable placeholder for an object that is not found, so a failed comparison names
    // the path instead of crashing.
    std::string text(const std::string& path) {
        SceneObject* o = find(path);
        return o ? o->getComponent<ui::Label>()->text : "<not shown: " + path + ">";
    }
    std::vector<float> revealAlphas() const {
        // Material order is the order in which the texts appear, which the reveal test relies on.
        std::vector<float> alphas;
        for (const auto& m : deadMenu::menu->TextMaterials) alphas.push_back(m->color().a);
        return alphas;
    }
    testPlayer* player = nullptr;
};

TEST_F(DeathScreen, StaysHiddenUntilTheDeathThenShowsTheRunsFiguresInPlaceOfTheInterface) {
    EXPECT_EQ(find("DeathScreen"), nullptr) << "hidden from the level's first frame";
    ASSERT_NE(find("GameInterface"), nullptr);
    testPlayer::score = 140;
    player->documents = 2;
    player->playTime = 42.25f;
    // The figures must be taken at the moment of death: the score is back at zero by the end of
    // this test, yet the screen has to show 140.
    player->Die("Fell into the dark");
    frames();
    ASSERT_NE(find("DeathScreen"), nullptr);
    EXPECT_EQ(find("GameInterface"), nullptr);
    EXPECT_EQ(find("InGameMenu"), nullptr);
    EXPECT_EQ(find("StoryNotes"), nullptr);
    EXPECT_EQ(text("DeathScreen/Score"), LanguageData::GetTranslationById(7, 0) + "140");
    EXPECT_EQ(text("DeathScreen/Documents"),
              LanguageData::GetTranslationById(8, 0) + "2/" + std::to_string(mapGenerator::collectiblesOnLevel));
    EXPECT_EQ(text("DeathScreen/Time"), LanguageData::GetTranslationById(9, 0) + "42s 250ms");
    EXPECT_EQ(text("DeathScreen/Cause"), "Fell into the dark");
    EXPECT_EQ(testPlayer::score, 0) << "death clears the run's score";
}

TEST_F(DeathScreen, TextsAppearOneAfterAnotherAndATapShowsTheRestAtOnce) {
    player->Die("Killed by Stalker");
    const size_t count = deadMenu::menu->TextMaterials.size();
    // Two texts are let through before the tap, so at least a third is needed for the tap to have
    // something left to reveal.
    ASSERT_GE(count, 3u);
    // Each text starts only once the one before it is fully shown.
    size_t revealed = 0;
    for (int frame = 0; frame < 600 && revealed < 2; ++frame) {
        frames();
        const auto alphas = revealAlphas();
        while (revealed < count && alphas[revealed] >= 1.0f) ++revealed;
        // The text at index revealed may be part-way through its fade, so the check starts one
        // after it. With one text shown, text 1 may have any alpha, but text 2 onwards must still
        // be at zero.
        for (size_t k = revealed + 1; k < count; ++k) ASSERT_EQ(alphas[k], 0.0f) << "text " << k << " frame " << frame;
    }
    ASSERT_EQ(revealed, 2u);
    tap("DeathScreen/Skip");
    for (float a : revealAlphas()) EXPECT_GE(a, 1.0f);
}

TEST_F(DeathScreen, LeavingBeforeTheAdvertisingServiceIsReadyStillLoadsTheMainMenu) {
    // Only three frames have run since the level started, so the service is not ready yet.
    ads->initDelay = 1000.0f; // the service never answers in time
    player->Die("Killed by Stalker");
    frames(2);
    LogCapture log;
    tap("DeathScreen/Main menu");
    EXPECT_TRUE(log.contains("Advertisement not ready!"));
    EXPECT_FALSE(ads->showing());
    ASSERT_TRUE(runUntilScene(1, 10));
    EXPECT_EQ(SceneLoader::CurrentSceneId, 0);
}

TEST_F(DeathScreen, PlayAgainShowsTheTestAdvertisementOverTheLoadingScreenAndKeepsTheDepth) {
    // Set after the level was generated, so it affects only the level that Play again leads to.
    mapGenerator::difficulty = 3;
    player->Die("Killed by Stalker");
    frames(40); // the service is ready half a second after the level started
    LogCapture log;
    tap("DeathScreen/Play again");
    EXPECT_TRUE(ads->showing());
    EXPECT_TRUE(log.contains("test advertisement shown: Interstitial_Android"));
    ASSERT_TRUE(runUntilScene(1, 10)) << "the scene loads behind the advertisement";
    EXPECT_TRUE(ads->showing());
    tapAt(Vec2(640, 360));
    EXPECT_TRUE(ads->showing()) << "the advertisement takes the taps, the loading screen under it none";
    EXPECT_EQ(SceneManager::activeSceneNumber(), 1);
    // 200 frames are about 3.3 seconds of game time.
    frames(200); // the close button comes after the countdown
    SceneObject* close = ads->overlay()->find("Test advertisement/Frame/Close");
    ASSERT_NE(close, nullptr);
    // The button belongs to the advertisement's overlay and not to the active scene, so tap, which
    // searches the active scene, cannot reach it.
    tapAt(ui::RectTransform::screenRectOf(*close).center());
    EXPECT_FALSE(ads->showing());
    EXPECT_TRUE(log.contains("test advertisement closed: Interstitial_Android"));
    tapAt(Vec2(640, 360));
    EXPECT_TRUE(runUntilScene(2, 10)) << "with the advertisement gone the loading screen takes the tap";
    EXPECT_EQ(mapGenerator::difficulty, 3) << "a new level at the depth of the death";
    EXPECT_EQ(SceneLoader::CurrentSceneId, 2);
}

} // namespace
} // namespace deeper::test
