#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <functional>
#include <string>

namespace deeper {

class Collider;
class PhysicsBody;
class StandartDoorScr;
class button;
class fuzeBox;
class testPlayer;
class throwable;
namespace ui {
class Image;
class Label;
} // namespace ui

// The one context action button (on the scene object "use butt"; key E on the
// keyboard). Each frame the player tells it what it looks at; the button offers
// what a press would do ("take", "use", "put fuse", "pull") and the target glows.
// A press takes an item into the inventory or the hand, collects a document,
// presses an elevator call button or fits a fuse; held down it pulls a hinged
// door. With an item in the hand a short press throws it and a press held for a
// second puts it down on the surface in the aim ("throw" / "put").
//
// The same behaviour owns the message line, which fades in, stays half a second
// and fades out, and the black cover that fades away when a level starts.
//
//   idle       nothing targeted, button hidden    Clear
//   targeting  caption shown, target glowing      actionAvailable(object)
//   pulling    a door targeted, button held       press on "pull"
//   holding    an item in the hand                a press that takes it in hand
class useButton : public Behaviour {
public:
    using ActivationMethod = std::function<void()>;
    using emissionSwitcher = std::function<void(bool)>;

    const char* typeName() const override { return "useButton"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Shows a message on the line; lost while the button is inactive.
    void msg(const std::string& messg);
    static void message(const std::string& messg);

    // The object the player looks at this frame, or null.
    void actionAvailable(SceneObject* obj);
    void switchButOn(const std::string& butText);
    void switchButOff();
    void PressDown();
    // The press ends and acts; takeInHand puts a tool into the hand instead of
    // the inventory.
    void PressUp(bool takeInHand);

    Sequence showMessage(std::string messg);
    Sequence startFade();

    // A press held this long (seconds) puts instead of throwing.
    static constexpr float kLongPress = 1.0f;
    static constexpr float kThrowForce = 100.0f;
    static constexpr const char* kFuseName = "fuze(Clone)";

    static inline Ref<useButton> butScr;

    // Scene data.
    Ref<ui::Label> messageText; // the message line
    Ref<ui::Image> fader;       // the full-screen black cover
    Ref<ui::Label> text;        // the caption

    Color messageTextColor{1.0f};
    float messageVis = 0.0f;
    Ref<testPlayer> player; // set by the player when it is created
    Ref<ui::Image> img;     // the button's own image
    bool draggable = false;
    bool dragging = false;
    Ref<SceneObject> loockingAt;
    Ref<StandartDoorScr> doorScr;
    Ref<button> but;
    Ref<fuzeBox> fuzBox;
    ActivationMethod ActivatnMethod;
    emissionSwitcher emissionMethod;
    Ref<Collider> throwableCol;
    Ref<PhysicsBody> thhrowableRig;
    Ref<throwable> AwailableItem;
    Ref<throwable> itemInHandScr;
    bool putMode = false;
    bool down = false;
    float dragTime = 0.0f;
    SequenceHandle messageRoutine;
    std::string youNeedFuzeMsg;
    std::string fuzeMsg;

    // The caption on show, as the code names it ("take", "throw", ...), whatever
    // language the label shows it in; empty while the button is hidden.
    std::string caption;

private:
    void clear();
    void dropTargets();
    void setButtonShown(bool shown);
    void applyMessageAlpha();
    void takeIntoHand(throwable& item);
    void releaseHeld(bool thrown);
    void pullDoor();
    void aimHeldItem();
    void fitFuse();
};

} // namespace deeper
