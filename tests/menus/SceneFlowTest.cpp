/*
 * Follows the player between scenes: the first-run setup (scene 4), the main menu (0) and the
 * loading screen (1) that SceneLoader::LoadScene puts in between. The tests request a scene, run
 * frames until the loading screen is active, then read its labels and tap it to go on. Most of
 * them store firstTime beforehand, because the main menu otherwise redirects to the setup. Scene 4
 * also serves as a plain destination for loads.
 */
#include "GameFlowFixture.h"

#include "menus/SceneLoader.h"
#include "menus/firsTimeMenu.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenes/SceneLoadOperation.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"

#include "platform/ui/Label.h"
#include "platform/ui/OptionList.h"
#include "settings/LanguageData.h"
#include <algorithm>

namespace deeper::test {
namespace {

using SceneFlow = GameFlowTest;

// Returns a placeholder naming the path when the object or its label is missing, so a failed
// comparison explains itself instead of dereferencing null.
std::string labelText(const std::string& path) {
    SceneObject* object = SceneManager::activeScene()->find(path);
    if (!object) return "<no " + path + ">";
    auto* label = object->getComponent<ui::Label>();
    return label ? label->text : "<no label on " + path + ">";
}

constexpr const char* kProgress = "LoadingScreen/Progress";

TEST_F(SceneFlow, AFirstRunGoesThroughTheSetupOnceAndRemembersTheLanguage) {
    // firstTime is left unset here, which is what causes the redirect.
    startIn(0);
    frames(2);
    ASSERT_EQ(SceneManager::activeSceneNumber(), 4) << "a player who never finished the setup is sent to it";

    tap("SetupCanvas/LanguagePage/Language");
    auto* list = SceneManager::activeScene()->find("SetupCanvas/LanguagePage/Language")->getComponent<ui::OptionList>();
    ASSERT_TRUE(list->isOpen());
    const ui::Rect popup = list->popupRect();
    // Items are laid out downwards from the popup's top edge, max.y, so one and a half item
    // heights below it is the middle of the second item.
    tapAt(Vec2(popup.center().x, popup.max.y - list->itemHeight * 0.667f * 1.5f)); // the second item: Russian
    EXPECT_EQ(Prefs::GetInt("choosenLanguageId", -1), 1) << "stored the moment it is picked";
    EXPECT_EQ(labelText("SetupCanvas/LanguagePage/Prompt"), "Выберите язык");

    tap("SetupCanvas/LanguagePage/Ok");
    ASSERT_TRUE(SceneManager::activeScene()->find("SetupCanvas/SettingsPage"));
    EXPECT_EQ(labelText("SetupCanvas/SettingsPage/Heading"), LanguageData::GetTranslationById(31, 0));
    EXPECT_NE(labelText("SetupCanvas/SettingsPage/Heading"), "Set up your controls") << "the page follows the choice";
    EXPECT_FALSE(Prefs::HasKey("firstTime")) << "only Finish marks the setup done";

    tap("SetupCanvas/SettingsPage/Done");
    // Five frames without a tap are enough only because this change does not pass through the
    // loading screen.
    ASSERT_TRUE(runUntilScene(0, 5)) << "the setup goes straight to the main menu";
    // Extra frames give the main menu time to redirect, had the setup not been recorded as done.
    frames(3);
    EXPECT_EQ(SceneManager::activeSceneNumber(), 0) << "no redirect once the setup is finished";
    EXPECT_EQ(Prefs::GetInt("firstTime", -1), 1);
    EXPECT_EQ(labelText("MenuCanvas/MainMenu/Play"), "Играть");

    // Clears the language tables and the other flow statics, so the Russian label below can only
    // come from the stored preference.
    restartProcess();
    startIn(0);
    frames(3);
    EXPECT_EQ(SceneManager::activeSceneNumber(), 0) << "nor after a restart of the game";
    EXPECT_EQ(labelText("MenuCanvas/MainMenu/Play"), "Играть");
}

TEST_F(SceneFlow, TheLoadingScreenHoldsTheReadySceneUntilTheTap) {
    Prefs::SetInt("firstTime", 1);
    startIn(0);
    frames(2);
    SceneLoader::LoadScene(4);
    ASSERT_TRUE(runUntilScene(1, 10));
    EXPECT_EQ(SceneLoader::CurrentSceneId, 4);
    // At 60 frames a second this is one second, far longer than the load needs; only the missing
    // tap holds the scene back.
    frames(60);
    ASSERT_EQ(SceneManager::activeSceneNumber(), 1) << "a second of waiting, and still the loading screen";
    EXPECT_EQ(SceneLoader::sceneLoadingOper->progress(), SceneLoadOperation::kReadyProgress);
    EXPECT_EQ(labelText(kProgress), LanguageData::GetTranslationById(1, 1));
    auto* progress = SceneManager::activeScene()->find(kProgress)->getComponent<ui::Label>();
    EXPECT_EQ(progress->color, SceneLoader::kReadyColor);

    tap("LoadingScreen");
    ASSERT_TRUE(runUntilScene(4, 3));
}

TEST_F(SceneFlow, ATapWhileLoadingIsRememberedAndTheReadyPromptShowsForOneFrame) {
    Prefs::SetInt("firstTime", 1);
    startIn(0);
    frames(2);
    SceneLoader::LoadScene(4);
    ASSERT_TRUE(runUntilScene(1, 10));
    pressKey(KeyCode::Space); // a key counts as the tap on the desktop
    std::vector<std::string> shown;
    // The label is read before each frame, and the loop ends as soon as the loading screen is
    // gone. If the early key press were forgotten, the loop would run out after 30 rounds with
    // scene 1 still active.
    for (int i = 0; i < 30 && SceneManager::activeSceneNumber() == 1; ++i) {
        shown.push_back(labelText(kProgress));
        frames();
    }
    EXPECT_EQ(SceneManager::activeSceneNumber(), 4);
    // Zero would mean that the scene changed without ever showing the prompt, and more than one
    // that the remembered tap was not used at once.
    const auto ready = std::count(shown.begin(), shown.end(), LanguageData::GetTranslationById(1, 1));
    EXPECT_EQ(ready, 1) << "the ready prompt stood for one frame";
}

TEST_F(SceneFlow, TheLatestOfTwoRequestsInOneFrameIsTheSceneThatComes) {
    Prefs::SetInt("firstTime", 1);
    startIn(0);
    frames(2);
    SceneLoader::LoadScene(4);
    SceneLoader::LoadScene(0);
    std::vector<int> visited;
    for (int i = 0; i < 40; ++i) {
        // Records a scene only when it differs from the last one, so the list holds the changes
        // and not the frames. Scene 4 in it would mean that the first request had been carried
        // out, and a second 1 that each request got its own loading screen.
        if (visited.empty() || visited.back() != SceneManager::activeSceneNumber())
            visited.push_back(SceneManager::activeSceneNumber());
        // Taps on every tenth round, so a tap comes whether or not the load is ready by then; tap
        // itself runs two more frames.
        if (SceneManager::activeSceneNumber() == 1 && i % 10 == 9) tap("LoadingScreen");
        frames();
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 0})) << "one loading screen, then the scene asked for last";
}

TEST_F(SceneFlow, ALoadThatCannotFinishSaysSoAndTheTapLeadsBackToTheMainMenu) {
    Prefs::SetInt("firstTime", 1);
    startIn(0);
    frames(2);
    LogCapture log;
    // This load fails, and the loading screen has to stay usable: its label names the scene
    // number, and one tap leads to the main menu instead of waiting for good.
    SceneLoader::LoadScene(9);
    ASSERT_TRUE(runUntilScene(1, 10));
    frames(5);
    EXPECT_TRUE(log.contains("could not load scene 9"));
    EXPECT_NE(labelText(kProgress).find("9"), std::string::npos) << labelText(kProgress);
    tap("LoadingScreen");
    EXPECT_TRUE(runUntilScene(0, 5));
}

TEST_F(SceneFlow, EachLoadingPictureComesWithItsOwnHintInEveryLanguage) {
    Prefs::SetInt("firstTime", 1);
    for (int language = 0; language < 3; ++language) {
        Prefs::SetInt("choosenLanguageId", language);
        // The language is stored first and the restart follows, so the next start has to load its
        // texts for the new choice.
        restartProcess();
        startIn(0);
        frames(2);
        for (uint32_t seed : {1u, 2u, 3u}) {
            // Seeded just before the request, so the picture chosen is the same on every run.
            // After the first seed the load starts from scene 4 and not from the main menu.
            Random::initState(seed);
            SceneLoader::LoadScene(4);
            ASSERT_TRUE(runUntilScene(1, 10));
            frames(1);
            auto* loader = SceneManager::activeScene()->findComponent<SceneLoader>();
            ASSERT_EQ(loader->infoPictures.size(), 15u) << "one picture per hint";
            // Finds the picture by identity, comparing pointers, because its position in the list
            // decides which hint belongs to it.
            const auto shown = std::find_if(loader->infoPictures.begin(), loader->infoPictures.end(),
                                            [&](const auto& p) { return p.get() == loader->img->picture.get(); });
            ASSERT_NE(shown, loader->infoPictures.end());
            // Hint texts start at id 3: picture 0 goes with id 3 and picture 14, the last of the
            // 15, with id 17. Reordering the pictures without the texts would break the pairing.
            const int a = static_cast<int>(shown - loader->infoPictures.begin());
            EXPECT_EQ(loader->infoText->text,
                      LanguageData::GetTranslationById(0, 1) + "\n\n" + LanguageData::GetTranslationById(3 + a, 1))
                << "language " << language << " picture " << a;
            // Leaves the loading screen before the next seed, so that the next wait for scene 1
            // sees a new loading screen and not this one.
            tap("LoadingScreen");
            ASSERT_TRUE(runUntilScene(4, 5));
        }
    }
}

} // namespace
} // namespace deeper::test
