/*
 * Runs the main menu's transitions as coroutine sequences that chain fades and camera flights,
 * each a loop that advances once per frame. The start step collects the buttons, labels and
 * receivers that the sequences use later, and sets both side panels to transparent. Public
 * operations only start a sequence or make one direct call, so they return before the animation is
 * over. Each sequence first turns off the input receiver of the state being left, which is what
 * keeps a second transition from being tapped while one runs.
 */
#include "menus/mainMenu.h"

#include "level/AutomaticDoorScr.h"
#include "level/mapGenerator.h"
#include "menus/MenuRefs.h"
#include "menus/SceneLoader.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "settings/GlobalSettings.h"
#include "settings/PrefsKeys.h"

#include <algorithm>

namespace deeper {

// Only references set in the scene are listed; the button and label lists, the settings images and
// two of the receivers are gathered in start instead.
void mainMenu::visitFields(FieldVisitor& v) {
    field(v, "cam", cam);
    field(v, "mainMenuCamPos", mainMenuCamPos);
    field(v, "playConfigCamPos", playConfigCamPos);
    field(v, "abyssPos", abyssPos);
    field(v, "playConfig", playConfig);
    field(v, "playConfigImage", playConfigImage);
    field(v, "door", door);
    field(v, "settings", settings);
    field(v, "title", title);
}

void mainMenu::visitOperations(OperationVisitor& v) {
    v.operation("GoToPlayConfig", [this] { GoToPlayConfig(); });
    v.operation("BackToMainMenuFromPlayerConfig", [this] { BackToMainMenuFromPlayerConfig(); });
    v.operation("LoadZeroLevel", [this] { LoadZeroLevel(); });
    v.operation("GoToSettings", [this] { GoToSettings(); });
    v.operation("ReturnFromSettings", [this] { ReturnFromSettings(); });
    v.operationInt("LoadScn", [this](int num) { LoadScn(num); });
    v.operation("Quit", [this] { Quit(); });
    v.operation("clearPrefs", [this] { clearPrefs(); });
}

void mainMenu::start() {
    SceneObject& settingsObject = settings->object();
    settingsText = refsUnder<ui::Label>(settingsObject);
    settingsImage = refsUnder<ui::Image>(settingsObject);
    mainMenuButtons = refsUnder<ui::Button>(object());
    mainMenuRaycaster = getComponent<ui::InputReceiver>();
    SceneObject& configObject = playConfig->object();
    playConfigRaycaster = configObject.getComponent<ui::InputReceiver>();
    playConfigButtons = refsUnder<ui::Button>(configObject);
    playConfigText = refsUnder<ui::Label>(configObject);

    // The images are left out here because the disabled canvas hides them anyway, and the first
    // fade in of the panel sets them to zero as well.
    FadeGroup config;
    config.buttons = playConfigButtons;
    appendGraphics(config.graphics, playConfigText);
    config.setAlpha(0.0f);
    playConfig->setEnabled(false);
    settings->setEnabled(false);
    // Must follow the gathering of settingsText and settingsImage, since the group is built from
    // those lists. Only the receiver of the settings is disabled, so zero alpha is what hides the
    // panel.
    settingsGroup().setAlpha(0.0f);

    // The key is absent until the setup's Finish stores 1, so the default of -1 marks a player who
    // has not completed it.
    if (Prefs::GetInt(prefsKeys::firstTime, -1) == -1) SceneLoader::LoadScene(SceneLoader::kFirstRunScene, true);
}

FadeGroup mainMenu::mainButtons() const {
    FadeGroup group;
    group.buttons = mainMenuButtons;
    if (title) group.graphics.push_back(title);
    return group;
}

FadeGroup mainMenu::playConfigGroup(bool withImages) const {
    FadeGroup group;
    group.buttons = playConfigButtons;
    appendGraphics(group.graphics, playConfigText);
    if (withImages) appendGraphics(group.graphics, playConfigImage);
    return group;
}

FadeGroup mainMenu::settingsGroup() const {
    FadeGroup group;
    appendGraphics(group.graphics, settingsImage);
    appendGraphics(group.graphics, settingsText);
    return group;
}

// The body runs at least once, so every fade waits at least one frame. With time 0.5 and frames of
// 0.25 s, a fade in shows 0, 0, 0.5 and then 1.
Sequence mainMenu::fade(FadeGroup group, float time, bool fadeIn) {
    float timer = time;
    float v = fadeIn ? 0.0f : 1.0f;
    do {
        group.setAlpha(v);
        v = fadeIn ? 1.0f - timer / time : timer / time;
        timer -= Time::deltaTime();
        co_await wait::endOfFrame();
    } while (fadeIn ? v < 1.0f : v > 0.0f);
    // The loop ends as soon as v reaches or passes its limit, without applying it, so the exact
    // end value is set here.
    group.setAlpha(fadeIn ? 1.0f : 0.0f);
}

Sequence mainMenu::moveCamera(Vec3 from, Vec3 to, float time) {
    float timer = time;
    while (timer > 0.0f) {
        // The elapsed share of the flight, 0.75 when 0.25 s of 1 s remain, is eased and then
        // clamped so the camera cannot leave the segment between the two points.
        const float e = std::clamp(menuEaseInOut(1.0f - timer / time), 0.0f, 1.0f);
        cam->transform().setPosition(from + (to - from) * e);
        timer -= Time::deltaTime();
        co_await wait::endOfFrame();
    }
}

Sequence mainMenu::playerConfigAnim() {
    enableReceiver(mainMenuRaycaster, false);
    co_await fade(mainButtons(), kPanelFade, false);
    co_await moveCamera(mainMenuCamPos, playConfigCamPos, kCameraFlight);
    // The canvas has to be on before the fade, or the fade in would not be seen.
    playConfig->setEnabled(true);
    co_await fade(playConfigGroup(true), kPanelFade, true);
    enableReceiver(playConfigRaycaster, true);
}

Sequence mainMenu::returnFromPlayerConfigAnim() {
    enableReceiver(playConfigRaycaster, false);
    co_await fade(playConfigGroup(true), kPanelFade, false);
    playConfig->setEnabled(false);
    co_await moveCamera(playConfigCamPos, mainMenuCamPos, kCameraFlight);
    co_await fade(mainButtons(), kPanelFade, true);
    enableReceiver(mainMenuRaycaster, true);
}

Sequence mainMenu::startGameAnim() {
    enableReceiver(playConfigRaycaster, false);
    // The images keep their alpha during this fade and vanish with the canvas on the next step.
    co_await fade(playConfigGroup(false), kQuickFade, false);
    playConfig->setEnabled(false);
    door->entities = 1;
    co_await moveCamera(playConfigCamPos, abyssPos, kCameraFlight);
    SceneLoader::LoadScene(SceneLoader::kLevelScene);
}

Sequence mainMenu::switchToSettings() {
    enableReceiver(mainMenuRaycaster, false);
    co_await fade(mainButtons(), kQuickFade, false);
    co_await fade(settingsGroup(), kQuickFade, true);
    settings->setEnabled(true);
}

Sequence mainMenu::settingsToMenu() {
    settings->setEnabled(false);
    co_await fade(settingsGroup(), kQuickFade, false);
    co_await fade(mainButtons(), kQuickFade, true);
    enableReceiver(mainMenuRaycaster, true);
}

void mainMenu::GoToPlayConfig() { startSequence("playerConfigAnim", playerConfigAnim()); }

void mainMenu::BackToMainMenuFromPlayerConfig() {
    startSequence("returnFromPlayerConfigAnim", returnFromPlayerConfigAnim());
}

void mainMenu::LoadZeroLevel() {
    startSequence("startGameAnim", startGameAnim());
    // Setting this after the sequence is started is early enough: the level loads only after a
    // fade and a flight that each span frames.
    mapGenerator::difficulty = 0;
}

void mainMenu::GoToSettings() { startSequence("switchToSettings", switchToSettings()); }

void mainMenu::ReturnFromSettings() {
    startSequence("settingsToMenu", settingsToMenu());
    // Saves right away instead of waiting for the fades to end.
    GlobalSettings::Save();
}

void mainMenu::LoadScn(int num) { SceneLoader::LoadScene(num); }

void mainMenu::Quit() { SceneManager::Quit(); }

// This also removes the first-run mark, so the next start of this menu leads to the setup unless
// it has been finished again.
void mainMenu::clearPrefs() { Prefs::DeleteAll(); }

} // namespace deeper
