#pragma once

#include "menus/FadeGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {

namespace ui {
class Canvas;
class Image;
class InputReceiver;
class Label;
class OptionList;
class Panel;
class Slider;
} // namespace ui

// The pause menu of a level. Opening it hides the in-game interface and fades in
// its buttons; from there the player goes back to the game, into the settings
// panel with live sliders and the frame-rate indicator, into the restart
// confirmation, or back to the main menu. The game's clock does not stop: the
// level goes on behind the menu. The behaviour sits on the settings panel.
//
// States: closed -> button panel -> settings panel -> button panel; button panel
// -> restart panel -> button panel or level reload; button panel -> closed or
// main menu. The target panel takes taps only once its sequence has ended.
class InGameMunu : public Behaviour {
public:
    const char* typeName() const override { return "InGameMunu"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;
    void update() override;
    void onDestroy() override;

    // Opens the registered menu over the level.
    static void GameMenu();
    void BackToGame();
    void GoToSettings();
    void BackToMenu();
    void restartLevelButPressed();
    void CancelRestartLevel();
    void RestartLevel();
    void goToMainMenu();
    // 0 horizontal sensitivity, 1 vertical sensitivity, 2 render scale; others nothing.
    void ChangedParameter(int type);

    static constexpr float kFade = 0.5f; // seconds
    static constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

    // The indicator's colour for a smoothed frame time: fpsGreen at 60 frames per
    // second or more, red at none, between them by the square of the rate's share.
    Color fpsColor(float smoothDeltaTime) const;
    // True from GameMenu until the menu has faded out again.
    bool isOpen() const { return open_; }

    Ref<ui::Canvas> MenuCanv;
    Ref<ui::InputReceiver> menuCaster;
    std::vector<Ref<ui::Label>> MenuButtons;
    Ref<ui::InputReceiver> SettingsCaster;
    std::vector<Ref<ui::Label>> settingsText;
    std::vector<Ref<ui::Image>> settingImages;
    Ref<ui::Slider> XSensSlider;
    Ref<ui::Slider> YSensSlider;
    Ref<ui::Slider> RenderingScale;
    Ref<ui::OptionList> MSAA;
    Ref<ui::Image> fpsColorDisp;
    Color fpsGreen{0.0f, 1.0f, 0.0f, 1.0f};
    Ref<SceneObject> gameInterface;
    // Hidden while the menu is open, running on behind it: the lines and buttons the
    // game shows over the view (the HUD, the new-note alert) would be drawn over the menu.
    std::vector<Ref<ui::Panel>> overlays;
    Ref<ui::InputReceiver> restartLevelMenuCaster;
    std::vector<Ref<ui::Label>> restartMenuText;
    bool enablance = false; // the settings panel is open and the indicator live

    static inline InGameMunu* menu = nullptr;

private:
    Sequence menuTurnOnAnim();
    Sequence backToGame();
    Sequence goToSettings();
    Sequence BackToMenuAnim();
    Sequence goToRestartScreen();
    Sequence cancelRestartGoToMenu();
    // The in-game fade: the value for the next frame comes from the timer after
    // this frame's time is taken off it.
    Sequence fade(FadeGroup group, bool fadeIn);

    FadeGroup menuGroup() const;
    FadeGroup settingsGroup() const;
    FadeGroup restartGroup() const;
    void showInterface(bool on);

    bool open_ = false;
};

} // namespace deeper
