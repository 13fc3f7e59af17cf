// The touch controls of the level scene, played with fingers pushed on SDL's
// event queue: every control under a finger, two fingers at once, the double
// tap that runs, a finger that slides off what it pressed, and the joystick's
// ring reddening as the player tires.
#include "TouchLevel.h"

#include "controls/canvasMobileController.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

namespace deeper::controlstest {
namespace {

// The look test's expected angle rests on this width: half of it is 640 pixels.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Path of the clip on the light's own audio source, or empty when there is no source or clip.
std::string clipOf(const Light& light) {
    const AudioSource* source = light.getComponent<AudioSource>();
    return source && source->clip() ? source->clip()->path() : "";
}

// The path is relative to the safe area. A missing object, image or picture gives an empty string,
// so a comparison fails instead of following a null pointer.
std::string pictureOf(const std::string& path, TouchLevel& level) {
    const SceneObject* o = level.scene().find(std::string(TouchLevel::kSafeArea) + path);
    const ui::Image* image = o ? o->getComponent<ui::Image>() : nullptr;
    return image && image->picture ? image->picture.path() : "";
}

float yawOf(const testPlayer& p) {
    // Zero when facing +z and growing toward +x: a forward of (1, 0, 0) gives 90 degrees.
    const Vec3 f = p.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Signed turn brought into -180 to 180 degrees, so crossing the seam does not look like a full
// circle: from 170 to -170 the difference is -340, which becomes 20.
float turned(float from, float to) {
    float d = to - from;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

Vec2 centreOfObject(const SceneObject& o) { return ui::RectTransform::screenRectOf(o).center(); }

// Each test gets a level of its own, played by finger numbers: 0 usually works the joystick and 1
// everything else. Finger events are only queued, so a frame must run before their effect can be
// checked.
class TouchCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        level = std::make_unique<TouchLevel>(3, kWidth, kHeight);
        // A fatal failure in SetUp makes the test body be skipped, so the tests can use the canvas
        // without checking it.
        ASSERT_NE(level->canvas, nullptr) << "the level's player finds the touch canvas";
        level->frames(5);
    }
    void TearDown() override { level.reset(); }

    // Free screen, away from every control: the middle, a little up.
    Vec2 freeArea() const { return Vec2(kWidth * 0.5f, kHeight * 0.62f); }
    Vec2 stick() const { return level->centreOf("MoveJoystick/Background"); }
    // Holds finger 1 still for the given frames at sixty a second, then runs one more so that the
    // release is handled. Buttons here act on release, so without that last frame nothing would
    // have happened yet.
    void longPress(const Vec2& at, int frames) {
        level->fingerDown(1, at);
        level->frames(frames);
        level->fingerUp(1, at);
        level->frame();
    }
    // Counts stored items only; one held in the hand has left the inventory.
    size_t carried() const { return level->player->inventory.size(); }
    std::string inHand() const { return level->use->itemInHandScr ? level->use->itemInHandScr->name() : ""; }
    // A second copy of the item the player started with, taken as a pick-up.
    void takeAnotherItem() {
        testPlayer& p = *level->player;
        // A fatal assertion in a helper leaves only the helper, so the caller still checks the
        // result for itself.
        ASSERT_FALSE(p.itemsAtTheStart.empty());
        SceneObject& copy = Instantiate(*p.itemsAtTheStart.front(), level->scene());
        copy.name = "Second";
        throwable* item = copy.getComponent<throwable>();
        ASSERT_NE(item, nullptr);
        item->mapGen = p.mapGen; // as the player's own items get it
        p.TakeItem(*item);
        // The canvas needs a frame to notice the second item and show the buttons that change
        // items.
        level->frame();
    }

    std::unique_ptr<TouchLevel> level;
};

// The starting state the other tests build on: one item carried and selected, the minimap, with no
// button to change or activate it.
TEST_F(TouchCanvas, TouchPlaysWithoutKeyboardAndTheDesktopKeyIsHidden) {
    EXPECT_FALSE(level->player->pcControl);
    EXPECT_TRUE(level->shown("MoveJoystick"));
    EXPECT_TRUE(level->shown("lighterSwitch"));
    EXPECT_FALSE(level->shown("ChangeItemLeft")) << "one item carried: nothing to change to";
    EXPECT_TRUE(level->shown("hideItemBut"));
    EXPECT_FALSE(level->shown("ActivateItemBut")) << "the minimap has nothing to activate";
    EXPECT_EQ(level->use->object().parent()->name, "UsePlace");
    EXPECT_EQ(pictureOf("SelectedItem", *level), "pictures/touch/item_minimap.png") << "the selected item's picture";
}

TEST_F(TouchCanvas, TheLighterSwitchesOnReleaseWithItsClickAndPicture) {
    Light& light = *level->player->lighter;
    ASSERT_FALSE(light.enabled());
    const Vec2 at = level->centreOf("lighterSwitch");
    // Down and up are sent apart, with a frame between, to show that the press alone does not
    // switch the light. The second switch uses a plain tap.
    level->fingerDown(1, at);
    level->frame();
    EXPECT_FALSE(light.enabled()) << "nothing happens until the finger lifts";
    level->fingerUp(1, at);
    level->frame();
    EXPECT_TRUE(light.enabled());
    EXPECT_EQ(clipOf(light), "sounds/lighter_on.ogg");
    EXPECT_EQ(pictureOf("lighterSwitch", *level), "pictures/touch/lighter_on.png");
    level->tap(1, at);
    EXPECT_FALSE(light.enabled());
    EXPECT_EQ(clipOf(light), "sounds/lighter_off.ogg");
    EXPECT_EQ(pictureOf("lighterSwitch", *level), "pictures/touch/lighter_off.png");
}

// The same press and release as with a finger, but sent as mouse events; the lighter must answer
// alike.
TEST_F(TouchCanvas, TheMouseIsOneFingerOnADesktop) {
    Light& light = *level->player->lighter;
    const Vec2 at = level->centreOf("lighterSwitch");
    level->mouseButton(true, at);
    level->frame();
    level->mouseButton(false, at);
    level->frame();
    EXPECT_TRUE(light.enabled());
}

// One button with two meanings, told apart by how long it is held: a tap only toggles
// leftHandItemOff and keeps the item in the inventory, while 45 frames move the item into the
// hand. The carried count goes from 1 to 0 and back to 1 when the item is stored.
TEST_F(TouchCanvas, HideButtonShortPressPutsAwayLongPressTakesIntoTheHand) {
    testPlayer& p = *level->player;
    // Read once while the button is shown and used again later, after it has been hidden and
    // brought back.
    const Vec2 hide = level->centreOf("hideItemBut");
    level->tap(1, hide);
    EXPECT_TRUE(p.leftHandItemOff);
    EXPECT_EQ(pictureOf("hideItemBut", *level), "pictures/touch/item_show.png");
    level->tap(1, hide);
    EXPECT_FALSE(p.leftHandItemOff);
    EXPECT_EQ(pictureOf("hideItemBut", *level), "pictures/touch/item_hide.png");

    longPress(hide, 45); // 0.75 s
    EXPECT_EQ(carried(), 0u);
    EXPECT_NE(inHand(), "");
    EXPECT_EQ(level->use->caption, "throw");
    EXPECT_FALSE(level->shown("hideItemBut")) << "nothing left to hide";
    EXPECT_FALSE(
        level->scene().find(std::string(TouchLevel::kSafeArea) + "SelectedItem")->getComponent<ui::Image>()->enabled());
    ASSERT_TRUE(level->shown("ActivateItemBut")) << "the activate button stores what the hand holds";
    EXPECT_EQ(pictureOf("ActivateItemBut", *level), "pictures/touch/store.png");

    level->tap(1, level->centreOf("ActivateItemBut"));
    EXPECT_EQ(carried(), 1u);
    EXPECT_EQ(inHand(), "");

    longPress(hide, 45);
    ASSERT_NE(inHand(), "");
    ASSERT_EQ(level->use->caption, "throw");
    // Taken before the throw, which empties the button's reference to the item.
    throwable* held = level->use->itemInHandScr.get();
    level->tap(1, centreOfObject(level->use->object()));
    EXPECT_EQ(inHand(), "") << "a tap on the use button throws what the hand holds";
    EXPECT_TRUE(held->col->enabled()) << "it flies with its collider";
}

// Two items are needed, since the change buttons are hidden with one. The newly taken item is
// selected as number 1, so going right wraps to 0 and going left wraps back to 1.
TEST_F(TouchCanvas, SelectButtonsChangeTheItemAndAFingerSlidingOffChangesNothing) {
    takeAnotherItem();
    testPlayer& p = *level->player;
    ASSERT_TRUE(level->shown("ChangeItemLeft"));
    ASSERT_EQ(p.activeItemID, 1);
    level->tap(1, level->centreOf("ChangeItemRight"));
    EXPECT_EQ(p.activeItemID, 0) << "right from the last wraps to the first";
    level->tap(1, level->centreOf("ChangeItemLeft"));
    EXPECT_EQ(p.activeItemID, 1);

    // Pressed, slid onto free screen, lifted there.
    const Vec2 right = level->centreOf("ChangeItemRight");
    level->fingerDown(1, right);
    level->frame();
    level->fingerMove(1, freeArea());
    level->frame();
    level->fingerUp(1, freeArea());
    level->frame();
    EXPECT_EQ(p.activeItemID, 1);
    // The button must also forget the finger that left it; a kept id would still count it as
    // pressed.
    EXPECT_EQ(level->canvas->ChangeItemRightButPressID, canvasMobileController::kFree);

    // A long press on the hide button that lifts elsewhere does nothing at all.
    const Vec2 hide = level->centreOf("hideItemBut");
    level->fingerDown(1, hide);
    // Longer than the 45 frames that take an item into the hand elsewhere in these tests, so only
    // the place where the finger lifts can make the difference.
    level->frames(50);
    level->fingerMove(1, freeArea());
    level->frame();
    level->fingerUp(1, freeArea());
    level->frame();
    EXPECT_EQ(carried(), 2u);
    EXPECT_EQ(inHand(), "");
    EXPECT_FALSE(p.leftHandItemOff);

    // One taken into the hand: the activate button stores it, and storing works
    // whatever the minimap left selected could do, so it is never red.
    longPress(hide, 45);
    ASSERT_EQ(carried(), 1u);
    level->frames(2);
    // White leaves the picture in its own colours.
    EXPECT_EQ(level->canvas->ActivateItemImg->color, Color(1.0f));
}

TEST_F(TouchCanvas, TheJoystickWalksAndAFingerLeavingThePanelLetsItGo) {
    testPlayer& p = *level->player;
    const ui::OnScreenJoystick& joystick = *level->canvas->joystick;
    const Vec3 before = p.transform().position();
    level->fingerDown(0, stick());
    level->frame();
    // Screen y grows upward here, so a positive offset pushes the stick forward.
    level->fingerMove(0, stick() + Vec2(0.0f, 150.0f));
    level->frames(20);
    EXPECT_GT(joystick.vertical(), 0.9f);
    EXPECT_NEAR(joystick.horizontal(), 0.0f, 0.05f);
    const Vec3 walked = p.transform().position() - before;
    // The dot product with the forward direction counts only the distance walked the way the
    // player faces.
    EXPECT_GT(glm::dot(walked, p.transform().forward()), 0.4f) << "forward, about 0.7 m in a third of a second";

    // The thumb slides onto the pause button, over the panel: that lifts it.
    level->fingerMove(0, level->centreOf("GameInterface/Pause"));
    level->frame();
    EXPECT_FALSE(joystick.held());
    EXPECT_EQ(level->canvas->joystickPointerId, canvasMobileController::kFree);
    // Measured after the frame that let the joystick go, so that frame's own movement is not
    // counted as drift. The finger is still down on the pause button during the next five frames.
    const Vec3 stopped = p.transform().position();
    level->frames(5);
    EXPECT_NEAR(glm::length(p.transform().position() - stopped), 0.0f, 0.01f);
    level->fingerUp(0, level->centreOf("GameInterface/Pause"));
    level->frame();
}

// Finger 0 holds the joystick and finger 1 drags the view. Each must keep to its own control, so
// the test first moves both and then the joystick finger alone.
TEST_F(TouchCanvas, OneThumbWalksWhileTheOtherTurnsTheView) {
    testPlayer& p = *level->player;
    const Vec3 before = p.transform().position();
    const float yaw0 = yawOf(p);
    level->fingerDown(0, stick());
    level->frame();
    level->fingerMove(0, stick() + Vec2(0.0f, 150.0f));
    level->frame();
    const Vec2 look = freeArea();
    level->fingerDown(1, look);
    level->frame();
    for (int i = 1; i <= 4; ++i) {
        // The finger goes to 40, 80, 120 and 160 pixels. The first move sets the origin, which
        // leaves 160 - 40 = 120 pixels of drag.
        level->fingerMove(1, look + Vec2(40.0f * static_cast<float>(i), 0.0f));
        level->frame();
    }
    EXPECT_EQ(level->canvas->joystickPointerId, 0);
    EXPECT_EQ(level->canvas->rotPointerId, 1);
    // The drag counts from where it began (the first move): 120 of the 640 pixels of
    // half the screen, at the horizontal sensitivity 120.
    EXPECT_NEAR(turned(yaw0, yawOf(p)), 120.0f / 640.0f * 120.0f, 1.0f);
    EXPECT_GT(glm::length(p.transform().position() - before), 0.15f) << "walking all the while";
    EXPECT_GT(level->canvas->joystick->vertical(), 0.9f) << "the view finger never moved the joystick";

    // Taken with the view finger still down but at rest, so any further turn could come only from
    // the joystick finger.
    const float yaw1 = yawOf(p);
    level->fingerMove(0, stick() + Vec2(150.0f, 0.0f));
    level->frames(3);
    EXPECT_NEAR(turned(yaw1, yawOf(p)), 0.0f, 0.01f) << "the joystick finger's drag never turns the view";
    // Both fingers lift before the same frame, and each must free its own control.
    level->fingerUp(1, look + Vec2(160.0f, 0.0f));
    level->fingerUp(0, stick());
    level->frame();
    EXPECT_EQ(level->canvas->rotPointerId, canvasMobileController::kFree);
    EXPECT_FLOAT_EQ(level->canvas->joystick->vertical(), 0.0f);
}

// Running depends on the time between a tap and the next press on the joystick: about 0.17 s falls
// inside the half-second window, about 0.67 s outside it.
TEST_F(TouchCanvas, ADoubleTapOnTheJoystickRunsASingleTapDoesNot) {
    testPlayer& p = *level->player;
    const Vec2 ahead = stick() + Vec2(0.0f, 150.0f);
    // The press lands on the centre and has a frame of its own before the push forward, so the
    // joystick has taken the finger by the time it moves.
    auto holdForward = [&] {
        level->fingerDown(0, stick());
        level->frame();
        level->fingerMove(0, ahead);
        level->frames(10);
    };
    auto lift = [&] {
        level->fingerUp(0, ahead);
        level->frame();
    };

    level->tap(0, stick());
    level->frames(10); // a sixth of a second later
    holdForward();
    EXPECT_TRUE(p.runing) << "the second tap inside half a second runs";
    // Spent stamina shows that the player really ran, not merely that the flag was set.
    EXPECT_LT(p.stamina, p.maxStamina);
    lift();
    EXPECT_FALSE(p.runing) << "running ends with the finger";

    // Lets the window after the first half of the test run out, so the next tap counts as a first
    // one and not as the second of a pair.
    level->frames(40);
    level->tap(0, stick());
    level->frames(40); // two thirds of a second: the window has closed
    holdForward();
    EXPECT_FALSE(p.runing);
    lift();
}

struct TintCase {
    const char* name;
    float stamina;
    float fatigue;
    float blend; // share of red: clamp01(x^2 / 2), x = 1 - stamina share + fatigue share
};

// Each row runs as a test of its own, with a fresh level from the touch fixture.
class JoystickTint : public TouchCanvas, public ::testing::WithParamInterface<TintCase> {};

TEST_P(JoystickTint, TheRingReddensAsThePlayerTires) {
    const TintCase& c = GetParam();
    testPlayer& p = *level->player;
    canvasMobileController& canvas = *level->canvas;
    // Set before the finger goes down, so the first frame of the touch already tints from these
    // values.
    p.stamina = c.stamina;
    p.fatigue = c.fatigue;
    level->fingerDown(0, stick());
    level->frame(); // before rest changes stamina and fatigue much
    const Color rest = canvas.defaultJBackColor;
    // A straight blend from the resting colour to red. Alpha is left out of the comparison below
    // because it fades separately while the joystick is held.
    const Color expected = rest + (Color(1.0f, 0.0f, 0.0f, 1.0f) - rest) * c.blend;
    const Color shown = canvas.joystickBackGround->color;
    EXPECT_NEAR(shown.r, expected.r, 0.02f);
    EXPECT_NEAR(shown.g, expected.g, 0.02f);
    EXPECT_NEAR(shown.b, expected.b, 0.02f);
    // With the frame above this makes thirty, half a second, by which time the fade must have
    // reached its limit exactly.
    level->frames(29);
    EXPECT_FLOAT_EQ(canvas.joystickBackGround->color.a, canvas.maxJoystickBackVisibility) << "faded in while held";
    EXPECT_FLOAT_EQ(canvas.joystickStick->color.a, canvas.maxJoystickVisibility);
    level->fingerUp(0, stick());
    // The same half second must be enough to fade out completely.
    level->frames(30);
    EXPECT_FLOAT_EQ(canvas.joystickBackGround->color.a, 0.0f) << "faded out when let go";
    EXPECT_FLOAT_EQ(canvas.joystickStick->color.a, 0.0f);
}

// The last argument puts the row's name into the test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Tiredness, JoystickTint,
                         ::testing::Values(TintCase{"Rested", 10.0f, 0.0f, 0.0f},
                                           TintCase{"HalfSpent", 5.0f, 0.0f, 0.125f},
                                           TintCase{"Tired", 2.0f, 2.5f, 0.845f},
                                           TintCase{"Exhausted", 0.0f, 5.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<TintCase>& tint) { return tint.param.name; });

} // namespace
} // namespace deeper::controlstest
