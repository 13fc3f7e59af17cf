#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace deeper {

class AudioSource;
class Camera;
class CharacterBody;
class Light;
class mapGenerator;
class playerAudio;
class throwable;
// Filled in by the items, use-action and touch-control code.
class useButton;
class canvasMobileController;
class itemInHandHider;
namespace ui {
class OnScreenJoystick;
}

// The player: walks a character body through the level in first person, turns
// the body and tilts the camera, runs on stamina that fatigue wears down, falls
// by its own gravity and gets hurt by hard landings, bobs the camera while
// walking and times the footsteps from the bob. It also carries the score of
// the run, dies, and (with the items) holds the inventory.
//
// Pitch lives only in the camera (Yrot), yaw only in the player's object. The
// landing jolt (camOffset) sits on the camera's local position only between
// frames: each update takes it off first and puts it back near the end.
class testPlayer final : public Behaviour {
public:
    using defaultDelegate = std::function<void()>;
    using defaultBoolDelegate = std::function<bool()>;

    // One stored inventory item and its callbacks.
    struct Item {
        explicit Item(throwable& thrScr);
        Ref<throwable> throwableScr;
        defaultBoolDelegate updateItemFunc;
        defaultDelegate activateItemFunc;
        defaultDelegate deactivateItemFunc;
    };

    const char* typeName() const override { return "testPlayer"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;
    // Walking into a hinged door pushes it.
    void onCharacterBodyHit(const CharacterBodyHit& hit) override;

    // Moves the character body by a displacement, sliding along what it meets.
    void moveChar(Vec3 destination);

    // Score, damage and death.
    void IncreaseScore(int32_t count, bool byDocumet);
    // The damage sequence of a hard landing of the given power (fall speed over gravity).
    Sequence damaged(float power);
    void Die(const std::string& causeOfDeath);

    // The inventory (testPlayerInventory.cpp). TakeItem does not check the room
    // left: callers test isInventoryHaveEmptySpace first.
    void TakeItem(throwable& item);
    void ChooseItem(int32_t itemID);
    void ChangeItemToLeft();
    void ChangeItemToRight();
    void ActivateItem();
    // The hide button's short press; true when the item is now put away.
    bool DeactivateItem();
    // Takes an item out (-1: the selected one); only called with one stored.
    throwable* RemoveItemFromInventory(int32_t itemNum);
    bool checkItemByName(const std::string& name, int32_t& id) const;
    bool isInventoryHaveEmptySpace() const;
    // Brings the inventory buttons' state up to date with the inventory.
    void buttonsAnalises();
    // The hide button's long press (and key G): the selected item leaves the
    // inventory into the hand, ready to throw. False when the hand is full or
    // the inventory empty.
    bool takeSelectedItemIntoHand();

    // The held item display (testPlayerHeldItem.cpp).
    void hideItem();
    void hideItemInHand(bool enable);
    Sequence hideMapAnim();
    Sequence unhideMapAnim();
    void mapHideFunc();

    // Which inventory buttons the touch canvas shows, and the activate
    // button's colour; buttonsAnalises and the item callback keep it.
    struct InventoryButtons {
        bool change = false;      // previous / next item
        bool hide = false;        // put away / throw the selected item
        bool activate = false;    // activate the selected item, or store the one in the hand
        bool activateRed = false; // the selected item cannot act now
    };
    InventoryButtons inventoryButtons;

    // The run's score; survives the move to the next level, cleared by death.
    static inline int32_t score = 0;
    // Gained but not yet added to score: shown as pending, added 1.5 s after the last gain.
    static inline int32_t scoreAdd = 0;

    std::vector<Ref<SceneObject>> itemsAtTheStart; // templates put into the inventory at creation
    AssetRef<AudioClip> damagedSound;              // the pain of a hard landing
    Ref<mapGenerator> mapGen;
    float scrAddTime = 0.0f; // seconds since the last score gain
    int32_t documents = 0;   // documents collected by this player
    float playTime = 0.0f;   // seconds this player has been updated
    Ref<Light> lighter;      // the hand-held lighter; read by the lighting computation
    Ref<playerAudio> plAudio;
    Ref<SceneObject> hand; // where an item held for throwing is placed
    Ref<useButton> useBut;
    float maxStamina = 0.0f;
    float stamina = 0.0f;
    bool runing = false;   // the player asks to run
    bool blockRun = false; // running refused until stamina recovers above 5
    float fatigue = 0.0f;  // slows the player; death above maxFatigue
    float maxFatigue = 5.0f;
    Ref<canvasMobileController> mobileController;
    Ref<SceneObject> itemInHand; // holder of the inventory items (the left hand)
    Ref<SceneObject> itemObj;    // the selected item's object
    Ref<itemInHandHider> itemHiderScr;
    bool leftHandItemOff = false;
    bool itemHide = false;
    float mapHideAnimSpeed = 0.2f; // seconds to hide or show the held item
    float mapHideTimer = 0.0f;     // 0 hidden, mapHideAnimSpeed shown
    Vec3 itemRVectIdle{0.0f};      // rest offset of itemInHand from the camera
    bool pcControl = false;        // keyboard and mouse; otherwise touch
    Ref<ui::OnScreenJoystick> moveJoystick;
    Ref<Camera> cam;
    Vec3 camOffset{0.0f};          // the landing jolt on the camera's local position
    float moveSpeed = 0.0f;        // units per second at full input
    float fallSpeed = 0.0f;        // units per second, downwards
    float fallAcceleration = 3.3f; // units per second squared
    float Yrot = 0.0f;             // camera pitch in degrees; positive looks down
    Ref<CharacterBody> chrContr;
    float shakeAmplitude = 0.0f; // sideways reach of the walking bob
    float shakeIntense = 0.0f;   // speed of the walking bob
    Vec3 camIdle{0.0f};          // rest local position of the camera
    bool changer = false;        // side of the bob: false right, true left
    Vec3 mVect{0.0f};            // this frame's motion of the body
    RaycastHit useRayHit;
    Ref<AudioSource> damageSound; // the source of the newest damage sequence
    float usableObjectsSearchRadius = 0.0f;
    float handsLength = 1.5f;
    std::vector<Item> inventory;
    int32_t maxItemsCount = 4;
    Ref<throwable> activeItem;
    int32_t activeItemID = 0;
    defaultBoolDelegate updateItemFunc;
    defaultDelegate activateItemFunc;
    defaultDelegate deactivateItemFunc;
    bool OnlyTakeToInventory = false;

private:
    // One frame's input: look steps and the movement axes.
    struct Steering {
        float yaw = 0.0f;
        float pitch = 0.0f;
        float h = 0.0f;
        float v = 0.0f;
    };
    // The speed factor k, the bob strength s and the input amount a of a frame.
    struct Pace {
        float k = 0.0f;
        float s = 0.0f;
        float a = 0.0f;
    };

    void transferPendingScore(float dt);
    Steering readInput();
    Pace paceFor(const Steering& in);
    void spendStamina(Pace& pace, float dt);
    void applyGravity(float dt);
    void look(const Steering& in);
    void bobCamera(const Pace& pace, float dt);
    void holdMouse();
    void switchLighter();
    // The keyboard's item keys: wheel and 1-4 select, Q activates, G throws.
    void desktopItemKeys();
    void reportDeath(const std::string& causeOfDeath);

    Transform& camTransform() const;

    // The creation steps of the items and the use button, after the rest.
    void setUpItems();
    // Step 1 of the update: the selected item's callback.
    void itemCallback();
    // Steps 15 and 16: key M, and the held item raised while looking down.
    void heldItemStep();
    // One pose step of the holder: raised by c (0..1), sunk back by q.
    void poseHolder(float c, float q, float dt);
    // The last step: what the player looks at, for the use button.
    void useTargetSearch();
    // Shows or hides one of the touch canvas's buttons, if it has it.
    static void showCanvasButton(const Ref<SceneObject>& button, bool shown);

    bool mouseFreed_ = false; // Esc let the mouse go; a click takes it again
};

} // namespace deeper
