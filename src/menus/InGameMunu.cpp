/*
 * Runs a level's pause menu as three groups of labels and images (the button panel, the settings
 * and the restart confirmation) that take turns on screen by fading. start collects the groups,
 * hides them and registers the instance in the static menu pointer, through which GameMenu and
 * BackToGame find it. The moves between panels are coroutines that switch the old panel's input
 * receiver off before it fades out and the new one's on after it has faded in. update uses open_
 * and the button panel's receiver to decide what Esc does, and enablance to decide whether to
 * recolour the frame-rate indicator.
 */
#include "menus/InGameMunu.h"

#include "level/mapGenerator.h"
#include "menus/MenuRefs.h"
#include "menus/SceneLoader.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "settings/GlobalSettings.h"

#include <algorithm>

namespace deeper {

void InGameMunu::visitFields(FieldVisitor& v) {
    field(v, "MenuCanv", MenuCanv);
    field(v, "XSensSlider", XSensSlider);
    field(v, "YSensSlider", YSensSlider);
    field(v, "RenderingScale", RenderingScale);
    field(v, "MSAA", MSAA);
    field(v, "fpsColorDisp", fpsColorDisp);
    field(v, "gameInterface", gameInterface);
    field(v, "overlays", overlays);
    field(v, "restartLevelMenuCaster", restartLevelMenuCaster);
}

void InGameMunu::visitOperations(OperationVisitor& v) {
    v.operation("GameMenu", [] { GameMenu(); });
    v.operation("BackToGame", [this] { BackToGame(); });
    v.operation("GoToSettings", [this] { GoToSettings(); });
    v.operation("BackToMenu", [this] { BackToMenu(); });
    v.operation("restartLevelButPressed", [this] { restartLevelButPressed(); });
    v.operation("CancelRestartLevel", [this] { CancelRestartLevel(); });
    v.operation("RestartLevel", [this] { RestartLevel(); });
    v.operation("goToMainMenu", [this] { goToMainMenu(); });
    v.operationInt("ChangedParameter", [this](int type) { ChangedParameter(type); });
}

// The lists are gathered once here, so a label or image added to a panel later takes no part in
// its fades. MenuCanv, fpsColorDisp, restartLevelMenuCaster and the controls are used without a
// check, so the scene has to set them.
void InGameMunu::start() {
    SettingsCaster = getComponent<ui::InputReceiver>();
    settingImages = refsUnder<ui::Image>(object());
    settingsText = refsUnder<ui::Label>(object());
    enableReceiver(SettingsCaster, false);
    SceneObject& menuObject = MenuCanv->object();
    menuCaster = menuObject.getComponent<ui::InputReceiver>();
    MenuButtons = refsUnder<ui::Label>(menuObject);
    // Read before settingsGroup takes its alpha to 0 further down; read after that, the green
    // would carry the zero alpha.
    fpsGreen = fpsColorDisp->color;
    restartMenuText = refsUnder<ui::Label>(restartLevelMenuCaster->object());

    // Setting the controls must not write the settings back through their events.
    XSensSlider->setValueWithoutNotify(GlobalSettings::XSense / GlobalSettings::maxXSense);
    YSensSlider->setValueWithoutNotify(GlobalSettings::YSense / GlobalSettings::maxYSense);
    RenderingScale->setValueWithoutNotify(GlobalSettings::renderQuality);
    MSAA->setValueWithoutNotify(GlobalSettings::MSAA);

    enableReceiver(menuCaster, false);
    menuGroup().setAlpha(0.0f);
    settingsGroup().setAlpha(0.0f);
    enableReceiver(restartLevelMenuCaster, false);
    restartGroup().setAlpha(0.0f);
    menu = this;
    enablance = false;
}

void InGameMunu::onDestroy() {
    // Another instance may have registered itself since, and its pointer must survive this one's
    // destruction.
    if (menu == this) menu = nullptr;
}

// The square makes the colour drop quickly below 60 frames per second: at 30 the share is 0.5 and
// k is 0.25, three quarters of the way to red. Rates above 60 are clamped to fpsGreen, and a frame
// time of zero counts as rate 0, which avoids the division and gives red.
Color InGameMunu::fpsColor(float smoothDeltaTime) const {
    const float rate = smoothDeltaTime > 0.0f ? 1.0f / smoothDeltaTime : 0.0f;
    const float share = rate / 60.0f;
    const float k = std::clamp(share * share, 0.0f, 1.0f);
    return kRed + (fpsGreen - kRed) * k;
}

void InGameMunu::update() {
    if (enablance) fpsColorDisp->color = fpsColor(Time::smoothDeltaTime());
    // On the desktop Esc opens the menu and, from its button panel, closes it.
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // open_ turns true as soon as opening starts, but the button panel's receiver is on only while
    // that panel is at rest. Esc is therefore ignored during the fades and on the settings and
    // restart panels.
    if (!open_) {
        GameMenu();
    } else if (menuCaster && menuCaster->enabled()) {
        BackToGame();
    }
}

FadeGroup InGameMunu::menuGroup() const {
    FadeGroup group;
    appendGraphics(group.graphics, MenuButtons);
    return group;
}

FadeGroup InGameMunu::settingsGroup() const {
    FadeGroup group;
    appendGraphics(group.graphics, settingImages);
    appendGraphics(group.graphics, settingsText);
    return group;
}

FadeGroup InGameMunu::restartGroup() const {
    FadeGroup group;
    appendGraphics(group.graphics, restartMenuText);
    return group;
}

void InGameMunu::showInterface(bool on) {
    if (SceneObject* ui = gameInterface.get()) ui->setActive(on);
    for (const Ref<ui::Panel>& overlay : overlays) {
        if (ui::Panel* panel = overlay.get()) panel->setEnabled(on);
    }
}

// The group is taken by value, so the coroutine keeps its own copy across frames. With frames of
// 0.1 s a fade in draws about 0, 0.2, 0.4, 0.6 and 0.8. A frame time of zero makes no progress, so
// the fade waits for as long as time stands still.
Sequence InGameMunu::fade(FadeGroup group, bool fadeIn) {
    float timer = kFade;
    float v = fadeIn ? 0.0f : 1.0f;
    do {
        group.setAlpha(v);
        timer -= Time::deltaTime();
        v = fadeIn ? 1.0f - timer / kFade : timer / kFade;
        co_await wait::endOfFrame();
    } while (fadeIn ? v < 1.0f : v > 0.0f);
    // The loop ends on a value at or past the limit without drawing it, so the exact end value is
    // set here.
    group.setAlpha(fadeIn ? 1.0f : 0.0f);
}

Sequence InGameMunu::menuTurnOnAnim() {
    co_await fade(menuGroup(), true);
    enableReceiver(menuCaster, true);
}

Sequence InGameMunu::backToGame() {
    enableReceiver(menuCaster, false);
    co_await fade(menuGroup(), false);
    // The interface returns only once the labels are gone, and open_ stays true until then, so Esc
    // cannot reopen the menu in the middle of the fade.
    showInterface(true);
    open_ = false;
}

Sequence InGameMunu::goToSettings() {
    enableReceiver(menuCaster, false);
    co_await fade(menuGroup(), false);
    // The fades run one after the other, 0.5 s each, so the settings take input about a second
    // after the button was pressed.
    co_await fade(settingsGroup(), true);
    enableReceiver(SettingsCaster, true);
    // Set only after the fade, because update writes the indicator's whole colour, alpha included,
    // and would override the fade's alpha.
    enablance = true;
}

Sequence InGameMunu::BackToMenuAnim() {
    enableReceiver(SettingsCaster, false);
    co_await fade(settingsGroup(), false);
    co_await fade(menuGroup(), true);
    enableReceiver(menuCaster, true);
}

Sequence InGameMunu::goToRestartScreen() {
    enableReceiver(menuCaster, false);
    co_await fade(menuGroup(), false);
    co_await fade(restartGroup(), true);
    enableReceiver(restartLevelMenuCaster, true);
}

Sequence InGameMunu::cancelRestartGoToMenu() {
    enableReceiver(restartLevelMenuCaster, false);
    co_await fade(restartGroup(), false);
    co_await fade(menuGroup(), true);
    enableReceiver(menuCaster, true);
}

void InGameMunu::GameMenu() {
    InGameMunu* m = menu;
    if (!m) return;
    m->showInterface(false);
    m->open_ = true;
    // The pointer must be free to press the menu's buttons.
    Input::setMouseHeld(false);
    m->startSequence("menuTurnOnAnim", m->menuTurnOnAnim());
}

void InGameMunu::BackToGame() {
    if (menu) menu->startSequence("backToGame", menu->backToGame());
}

void InGameMunu::GoToSettings() { startSequence("goToSettings", goToSettings()); }

void InGameMunu::BackToMenu() {
    // Cleared before the sequence starts, so update no longer touches the indicator while the
    // settings fade out.
    enablance = false;
    startSequence("BackToMenuAnim", BackToMenuAnim());
}

void InGameMunu::restartLevelButPressed() { startSequence("goToRestartScreen", goToRestartScreen()); }

void InGameMunu::CancelRestartLevel() { startSequence("cancelRestartGoToMenu", cancelRestartGoToMenu()); }

void InGameMunu::RestartLevel() {
    // Set before the load is requested, so whatever the load runs already finds it true.
    // CurrentSceneId still holds the scene last asked for through the loading screen, so that
    // scene is loaded again.
    mapGenerator::sameLevel = true;
    SceneLoader::LoadScene(SceneLoader::CurrentSceneId);
}

void InGameMunu::goToMainMenu() {
    SceneLoader::LoadScene(SceneLoader::kMainMenuScene);
    GlobalSettings::Save();
}

// The sensitivity sliders hold a share of the maximum, the inverse of the division in start: with
// a maximum of 10, a slider at 0.4 stores 4. The render scale is stored as the slider gives it.
void InGameMunu::ChangedParameter(int type) {
    switch (type) {
    case 0:
        GlobalSettings::XSense = XSensSlider->value() * GlobalSettings::maxXSense;
        break;
    case 1:
        GlobalSettings::YSense = YSensSlider->value() * GlobalSettings::maxYSense;
        break;
    case 2:
        // Without a pipeline the value is still stored, just not applied at once.
        if (GlobalSettings::pipeline) GlobalSettings::pipeline->setRenderScale(RenderingScale->value());
        GlobalSettings::renderQuality = RenderingScale->value();
        break;
    default:
        break;
    }
}

} // namespace deeper
