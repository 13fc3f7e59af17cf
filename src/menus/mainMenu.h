#pragma once

#include "menus/FadeGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {

class AutomaticDoorScr;
class Camera;
namespace ui {
class Button;
class Canvas;
class Graphic;
class Image;
class InputReceiver;
class Label;
} // namespace ui

// The main menu: a 3D hall seen through a camera that flies between three points.
// Play fades the main buttons out and flies to the play-configuration panel;
// starting the game opens the hall's door and flies on into the shaft before the
// level loads through the loading screen. The settings panel fades in and out in
// place of the main buttons. A player who never finished the first-run setup is
// sent there on the first frame.
//
// States: main buttons -> play configuration -> flying to the abyss -> loading;
// main buttons -> settings -> main buttons. Each arrow is one sequence, and the
// next state's input receiver is enabled only when its sequence ends, so taps
// during a flight or a fade are ignored.
class mainMenu : public Behaviour {
public:
    const char* typeName() const override { return "mainMenu"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;

    void GoToPlayConfig();
    void BackToMainMenuFromPlayerConfig();
    void LoadZeroLevel();
    void GoToSettings();
    void ReturnFromSettings();
    void LoadScn(int num);
    void Quit();
    void clearPrefs();

    static constexpr float kPanelFade = 0.5f;    // seconds
    static constexpr float kQuickFade = 0.2f;    // seconds
    static constexpr float kCameraFlight = 1.0f; // seconds

    Ref<Camera> cam;
    Vec3 mainMenuCamPos{0.0f};
    Vec3 playConfigCamPos{0.0f};
    Vec3 abyssPos{0.0f};
    Ref<ui::InputReceiver> mainMenuRaycaster;
    std::vector<Ref<ui::Button>> mainMenuButtons;
    // The game's name above the main buttons; it fades with them, since the settings
    // panel would otherwise cover half of it.
    Ref<ui::Graphic> title;
    Ref<ui::Canvas> playConfig;
    std::vector<Ref<ui::Button>> playConfigButtons;
    std::vector<Ref<ui::Label>> playConfigText;
    std::vector<Ref<ui::Image>> playConfigImage;
    Ref<ui::InputReceiver> playConfigRaycaster;
    Ref<AutomaticDoorScr> door;
    Ref<ui::InputReceiver> settings;
    std::vector<Ref<ui::Label>> settingsText;
    std::vector<Ref<ui::Image>> settingsImage;

private:
    Sequence playerConfigAnim();
    Sequence returnFromPlayerConfigAnim();
    Sequence startGameAnim();
    Sequence switchToSettings();
    Sequence settingsToMenu();

    // The main menu's fade: the value for each frame comes from the timer before
    // that frame's time is taken off it.
    Sequence fade(FadeGroup group, float time, bool fadeIn);
    Sequence moveCamera(Vec3 from, Vec3 to, float time);

    FadeGroup mainButtons() const;
    FadeGroup playConfigGroup(bool withImages) const;
    FadeGroup settingsGroup() const;
};

} // namespace deeper
