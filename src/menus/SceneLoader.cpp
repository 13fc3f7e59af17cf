/*
 * Changes scenes and drives the loading screen in between. LoadScene notes the wanted id in a
 * static and loads the loading scene; the instance there picks a picture, hint and sound in start,
 * then runs LoadScn, which loads that id and holds its activation back until clicked is set. The
 * statics carry the request across the scene change, so CurrentSceneId must be set before the
 * loading scene starts.
 */
#include "menus/SceneLoader.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "settings/LanguageData.h"

#include <sstream>

namespace deeper {

namespace {

// Group-1 texts of the loading screen.
constexpr int32_t kHeadingText = 0;
constexpr int32_t kReadyText = 1;
constexpr int32_t kActivatingText = 2;
constexpr int32_t kFirstHintText = 3;
constexpr int32_t kHintsGroup = 1;

// The progress as the player reads it: "0.1", "0.9".
std::string progressText(float progress) {
    std::ostringstream out;
    // A stream drops trailing zeros: 0.5 reads "0.5", where std::to_string would give "0.500000".
    out << progress;
    return out.str();
}

} // namespace

void SceneLoader::visitFields(FieldVisitor& v) {
    field(v, "img", img);
    field(v, "infoPictures", infoPictures);
    field(v, "infoText", infoText);
    field(v, "loadingSounds", loadingSounds);
    field(v, "loadingText", loadingText);
    field(v, "loadingTextId", loadingTextId);
}

void SceneLoader::LoadScene(int32_t num) {
    CurrentSceneId = num;
    sceneLoadingOper = SceneManager::LoadSceneAsync(kLoadingScene);
}

void SceneLoader::LoadScene(int32_t num, bool force) {
    if (!force) {
        LoadScene(num);
        return;
    }
    sceneLoadingOper = SceneManager::LoadSceneAsync(num);
}

void SceneLoader::start() {
    clicked = false;
    if (!infoPictures.empty()) {
        // One index picks both picture and hint, so picture 2 comes with text 5 and a new picture
        // needs a text at the matching id.
        const int a = Random::Range(0, static_cast<int>(infoPictures.size()));
        img->picture = infoPictures[static_cast<size_t>(a)];
        infoText->text = LanguageData::GetTranslationById(kHeadingText, kHintsGroup) + "\n\n" +
                         LanguageData::GetTranslationById(kFirstHintText + a, kHintsGroup);
    }
    src = Ref<AudioSource>(getComponent<AudioSource>());
    if (!loadingSounds.empty() && src) {
        const int clip = Random::Range(0, static_cast<int>(loadingSounds.size()));
        src->setClip(loadingSounds[static_cast<size_t>(clip)]);
        src->play();
    }
    // Must be set before LoadScn starts, since its first step already shows this text.
    loadingWithTranslation = LanguageData::GetTranslationById(loadingTextId, 0);
    startSequence("LoadScn", LoadScn());
}

// A key on the desktop counts as the tap.
void SceneLoader::update() {
    if (Input::anyKeyDown()) clicked = true;
}

void SceneLoader::onPointerClick(ui::PointerEventData&) { clicked = true; }

void SceneLoader::showProgress() {
    loadingText->text = loadingWithTranslation + " " + progressText(sceneLoadingOper->progress());
}

void SceneLoader::showFailure() {
    Log::error("the loading screen could not load scene " + std::to_string(CurrentSceneId) + ": " +
               sceneLoadingOper->error());
    loadingText->color = Color(1.0f, 0.25f, 0.2f, 1.0f);
    loadingText->text = sceneLoadingOper->error();
}

Sequence SceneLoader::LoadScn() {
    sceneLoadingOper = SceneManager::LoadSceneAsync(CurrentSceneId);
    // Cleared before the first wait, so a scene that loads quickly cannot replace this screen
    // ahead of the tap.
    sceneLoadingOper->allowSceneActivation = false;
    showProgress();
    co_await wait::endOfFrame();
    // Only a progress of exactly kReadyProgress ends the loop, so the operation has to stop at
    // that value while activation is held back.
    while (sceneLoadingOper->progress() != SceneLoadOperation::kReadyProgress) {
        if (sceneLoadingOper->failed()) {
            // Waiting for a scene that will never come would leave the player on this
            // screen for good: say why and let the tap lead back to the main menu.
            showFailure();
            // A tap remembered from the loading phase would dismiss the message at once, so a new
            // one is required.
            clicked = false;
            while (!clicked) co_await wait::endOfFrame();
            // If the main menu itself failed to load, it is not tried again and the message stays.
            if (CurrentSceneId != kMainMenuScene) LoadScene(kMainMenuScene, true);
            co_return;
        }
        showProgress();
        co_await wait::endOfFrame();
    }
    loadingText->color = kReadyColor;
    loadingText->text = LanguageData::GetTranslationById(kReadyText, kHintsGroup);
    // Gives the prompt one frame even when a remembered tap ends the following wait immediately.
    co_await wait::endOfFrame();
    while (!clicked) co_await wait::endOfFrame();
    loadingText->text = LanguageData::GetTranslationById(kActivatingText, kHintsGroup);
    sceneLoadingOper->allowSceneActivation = true;
}

} // namespace deeper
