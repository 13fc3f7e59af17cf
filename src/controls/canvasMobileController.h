#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/render/Texture.h"
#include "platform/ui/PointerHandlers.h"

#include <cstdint>
#include <vector>

namespace deeper {

class Light;
class useButton;
class testPlayer;
namespace ui {
class Image;
class OnScreenJoystick;
class RectTransform;
} // namespace ui

// The touch screen's controls: one full-screen panel ("rotatePanel") under
// the joystick, the use button, the inventory buttons and the lighter switch.
// Every finger that lands on it is routed by what lies under it; each control
// remembers the pointer that holds it, so a thumb walks while the other drags
// the view. A drag on free space turns the view (the player consumes it); two
// taps on the joystick within TimeToRun make the player run until that finger
// lifts. The joystick fades in while held and out when let go, its ring
// reddening as the player tires, and the buttons' pictures follow the state.
//
// On a device without a touch screen (and no --touch) the panel hides its
// canvas at once, and the player, finding no live panel, keeps to keyboard
// and mouse.
class canvasMobileController final : public Behaviour,
                                     public ui::PointerDownHandler,
                                     public ui::PointerUpHandler,
                                     public ui::PointerExitHandler,
                                     public ui::InitializePotentialDragHandler,
                                     public ui::BeginDragHandler,
                                     public ui::DragHandler {
public:
    static constexpr int32_t kFree = -2;

    // Pictures of interfaceSprites, by index.
    enum Sprite : int32_t {
        kActivate = 0,
        kHideWhilePutAway = 1,
        kHideWhileShown = 2,
        kLighterOff = 3,
        kLighterOn = 4,
        kActivateStore = 5,
    };

    // Whether this device plays by touch: set by the application (a touch
    // screen, or --touch) before the level loads.
    static inline bool touchControls = false;

    const char* typeName() const override { return "canvasMobileController"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    void onPointerDown(ui::PointerEventData& e) override;
    void onPointerUp(ui::PointerEventData& e) override;
    void onPointerExit(ui::PointerEventData& e) override;
    void onInitializePotentialDrag(ui::PointerEventData& e) override;
    void onBeginDrag(ui::PointerEventData& e) override;
    void onDrag(ui::PointerEventData& e) override;

    void JoystickActivation(bool state);
    void CalculateJBackgroundColor();
    void activateButColorControl(bool red);
    void activateItemSpriteControl();
    // Lights or puts out the lighter with its click; true when it now burns.
    bool LighterSwitch();
    // Shows the selected item's picture, or none with the inventory empty.
    void showSelectedItem();
    static bool checkHovered(const std::vector<SceneObject*>& hovered, const SceneObject* controller);

    Sequence joystickActivation();
    Sequence joystickDeactivation();

    // Scene data.
    Ref<ui::Image> storyNotesOpenBut;
    std::vector<AssetRef<Texture>> interfaceSprites;
    Ref<SceneObject> hideItemBut;
    float timeToThrowItem = 0.7f;
    Ref<SceneObject> ChangeItemLeft;
    Ref<SceneObject> ChangeItemRight;
    Ref<SceneObject> ActivateItemBut;
    std::vector<AssetRef<AudioClip>> lighterSounds; // 0 lighting, 1 putting out
    Ref<SceneObject> lighterSwitch;
    Ref<useButton> useBut;
    Ref<ui::OnScreenJoystick> joystick;
    Ref<ui::Image> joystickBackGround;
    Ref<ui::Image> joystickStick;
    float joystickFadeTime = 1.0f;
    float maxJoystickVisibility = 0.0f;
    float maxJoystickBackVisibility = 0.0f;
    float TimeToRun = 0.5f;
    // The selected item's picture between the select buttons, and the pictures by
    // kind: minimap, detector, light meter, door activator, fuse, anything else.
    Ref<ui::Image> selectedItemImg;
    std::vector<AssetRef<Texture>> itemIcons;
    // Where the use button sits on a touch screen, and its picture there.
    Ref<ui::RectTransform> useButtonPlace;
    AssetRef<Texture> useButtonPicture;

    // Given by the player at creation.
    Ref<Light> lighter;

    // Run-time state.
    Ref<ui::Image> hideItemImg;
    int32_t hideItemButPressID = kFree;
    float hideItemPressTimer = 0.0f;
    bool hideItemPressTimerON = false;
    Ref<ui::Image> ChangeItemLeftImg;
    int32_t ChangeItemLeftButPressID = kFree;
    Ref<ui::Image> ChangeItemRightImg;
    int32_t ChangeItemRightButPressID = kFree;
    Ref<ui::Image> ActivateItemImg;
    int32_t ActivateItemButButPressID = kFree;
    Ref<ui::Image> lighterSwitchImg;
    int32_t lighterPointerSwitch = kFree;
    int32_t usePointerId = kFree;
    Color defaultJBackColor{1.0f};
    Color currentJBackColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color defaultStickColor{1.0f};
    int32_t joystickPointerId = kFree;
    float JFadeTimer = 0.0f;
    int32_t rotPointerId = kFree;
    Vec2 startPPos{0.0f};
    Vec2 pointerPos{0.0f};
    float runActTimer = 0.0f;
    bool firstPress = false;

private:
    testPlayer* player() const;
    void takeImages();
    // Moves the use button into its touch place, without the key it shows on desktop.
    void fitUseButton();
    void showSprite(ui::Image* image, int32_t sprite) const;
    void releaseHideButton(const ui::PointerEventData& e);
    void releaseInventoryButtons(const ui::PointerEventData& e);
    // How far the joystick has faded in, 0..1.
    float fadeShare() const;
    void applyStickAlpha(float shown);
    void applyBackAlpha(float shown);

    bool imagesTaken_ = false;
};

} // namespace deeper
