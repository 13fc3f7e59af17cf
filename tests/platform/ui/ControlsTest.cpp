/*
 * Drives the button, slider, option list, scroll view and joystick with made-up pointers and
 * checks the values, tints and rectangles that result. A typical test lays out elements at fixed
 * coordinates, presses, moves and lifts through the fixture, then reads the control back; the
 * joystick gets its events by direct calls instead. Events are bound to an OperationTarget that
 * records what it is given, so both the new state and the number of notifications are seen. Fades
 * advance with frame(), so a tint check needs enough frame time after the input.
 */
#include "UiFixture.h"

#include "platform/data/FieldCopy.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDrawer.h"

namespace deeper::testing {
namespace {

void expectColorNear(Color actual, Color expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 0.01f) << what << " channel " << i;
}

class ControlsTest : public UiFixture {
protected:
    // The operation is given by name, so a misspelt one compiles and shows up when the event
    // fires. With passValue false the call delivers the argument stored in it, not the event's
    // value.
    OperationCall callTo(OperationTarget& t, const char* op, bool passValue = false) {
        OperationCall c;
        c.target = Ref<SceneObject>(t.object());
        c.component = "OperationTarget";
        c.operation = op;
        c.passValue = passValue;
        return c;
    }
    OperationTarget& target() { return scene.create("Target").addComponent<OperationTarget>(); }
};

TEST_F(ControlsTest, ButtonTintsItsGraphicByStateAndFades) {
    SceneObject& o = box("Play", {100, 100}, {300, 160});
    auto& button = o.addComponent<Button>();
    button.colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    button.colors.selectedColor = Color(0.8f, 0.2f, 0.2f, 1.0f);
    button.colors.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
    button.colors.colorMultiplier = 1.0f;
    button.colors.fadeDuration = 0.1f;
    auto* image = o.getComponent<Image>();
    frame();
    expectColorNear(image->tint(), Colors::white, "normal");

    // The fade takes 0.1 s from 1.0 to 0.5, so 0.05 s gives 1.0 - 0.5 * 0.5 = 0.75 and the second
    // 0.05 s completes it.
    down(0, {150, 130});
    frame(0.05f);
    expectColorNear(image->tint(), Color(0.75f, 0.75f, 0.75f, 1.0f), "half-way to pressed");
    frame(0.05f);
    expectColorNear(image->tint(), button.colors.pressedColor, "pressed");
    up(0, {150, 130});
    frame(0.2f);
    expectColorNear(image->tint(), button.colors.selectedColor, "selected after the tap");
    tap(0, {700, 500});
    frame(0.2f);
    expectColorNear(image->tint(), Colors::white, "a tap elsewhere deselects");

    // A menu fading the button's normal colour sees the tint follow.
    button.colors.normalColor.a = 0.25f;
    frame(0.2f);
    EXPECT_NEAR(image->drawColor().a, 0.25f, 0.01f);

    button.interactable = false;
    frame(0.2f);
    EXPECT_NEAR(image->tint().a, 0.5f, 0.01f) << "disabled colour";
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    tap(0, {150, 130});
    EXPECT_EQ(clicks, 0) << "not interactable";
    button.interactable = true;
    tap(0, {150, 130});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, CopiesKeepBoundCallsButNotCodeListenersOrState) {
    OperationTarget& t = target();
    SceneObject& o = box("Back", {0, 0}, {100, 100});
    auto& button = o.addComponent<Button>();
    button.onClick.calls.push_back(callTo(t, "Ping"));
    int listened = 0;
    button.onClick.addListener([&] { ++listened; });
    button.getComponent<Image>()->setTint(Colors::red);
    Button copy;
    copyFields(button, copy);
    Image imageCopy;
    copyFields(*o.getComponent<Image>(), imageCopy);
    EXPECT_EQ(imageCopy.tint(), Colors::white);
    // The copy sits on no scene object, so its event is invoked directly. The ping shows that the
    // bound call came along, the zero in listened that the lambda did not.
    copy.onClick.invoke(EventValue::none(), "copy");
    EXPECT_EQ(t.pings, 1);
    EXPECT_EQ(listened, 0);
}

TEST_F(ControlsTest, SliderTakesItsValueFromWherePressedAndDragged) {
    // The expected value is the pointer's share of the track, scaled to the range: x = 230 gives
    // (230 - 100) / 400 = 0.325, times 4 is 1.3, rounded to 1. The reversed directions use one
    // minus the share, so x = 200 gives 0.75.
    struct Case {
        const char* what;
        Slider::Direction direction;
        float minValue, maxValue;
        bool whole;
        Vec2 press;
        float expected;
    };
    // The slider spans (100, 100) to (500, 300).
    const Case cases[] = {
        {"left end", Slider::Direction::LeftToRight, 0, 1, false, {100, 200}, 0.0f},
        {"a quarter", Slider::Direction::LeftToRight, 0, 1, false, {200, 200}, 0.25f},
        {"past the right end", Slider::Direction::LeftToRight, 0, 1, false, {900, 200}, 1.0f},
        {"range", Slider::Direction::LeftToRight, 10, 20, false, {300, 200}, 15.0f},
        {"whole numbers", Slider::Direction::LeftToRight, 0, 4, true, {230, 200}, 1.0f},
        {"right to left", Slider::Direction::RightToLeft, 0, 1, false, {200, 200}, 0.75f},
        {"bottom to top", Slider::Direction::BottomToTop, 0, 1, false, {300, 150}, 0.25f},
        {"top to bottom", Slider::Direction::TopToBottom, 0, 1, false, {300, 150}, 0.75f},
    };
    for (const Case& c : cases) {
        SceneObject& o = box(c.what, {100, 100}, {500, 300});
        auto& slider = o.addComponent<Slider>();
        slider.direction = c.direction;
        slider.minValue = c.minValue;
        slider.maxValue = c.maxValue;
        slider.wholeNumbers = c.whole;
        // Pressing the centre first takes the value to the middle, so the left end case has to
        // travel back to 0 and cannot pass on an untouched slider.
        down(0, {300, 200});
        move(0, c.press); // followed from the first pixel, also past the ends
        up(0, c.press);
        EXPECT_NEAR(slider.value(), c.expected, 1e-4f) << c.what;
        // The sliders of all cases cover the same area; the finished one is hidden so that it
        // cannot take the next press.
        o.setActive(false);
    }
}

TEST_F(ControlsTest, SliderReportsChangesAndMovesItsFillAndHandle) {
    OperationTarget& t = target();
    SceneObject& o = box("Sensitivity", {100, 100}, {500, 140});
    auto& slider = o.addComponent<Slider>();
    SceneObject& fill = element("Fill", {100, 100}, {500, 140}, &o);
    fill.getComponent<RectTransform>()->setOffsets(Vec2(0.0f), Vec2(0.0f));
    SceneObject& handle = element("Handle", {90, 100}, {110, 140}, &o);
    slider.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
    slider.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
    slider.onValueChanged.calls = {callTo(t, "SetFloat", true), callTo(t, "SetInt")};
    slider.onValueChanged.calls[1].intArgument = 2; // a fixed argument, as "ChangedParameter(2)"

    // The track is 400 wide, so x = 200, 300 and 301 give 0.25, 0.5 and 0.5025. The press already
    // sets a value, and lifting at the last position adds no fourth event.
    down(4, {200, 120});
    move(4, {300, 120}); // follows from the first pixel: no drag threshold
    move(4, {301, 120});
    up(4, {301, 120});
    EXPECT_EQ(t.floats, (std::vector<float>{0.25f, 0.5f, 0.5025f}));
    EXPECT_EQ(t.ints, (std::vector<int>{2, 2, 2}));
    EXPECT_NEAR(fill.getComponent<RectTransform>()->rect().max.x, 301.0f, 1e-3f);
    EXPECT_NEAR(handle.getComponent<RectTransform>()->rect().center().x, 301.0f, 1e-3f);

    t.floats.clear();
    slider.setValue(slider.value());
    // Leaves the slider at 0.9, so the fall to 0 caused by the NaN below is a real change and
    // raises an event.
    slider.setValueWithoutNotify(0.9f);
    EXPECT_TRUE(t.floats.empty()) << "no change, no event";
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.value(), 0.0f) << "a broken value falls to the minimum";
    slider.setValue(7.0f);
    EXPECT_EQ(t.floats, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(ControlsTest, OptionListOpensChoosesAndCloses) {
    OperationTarget& t = target();
    OperationTarget& behind = target();
    SceneObject& other = box("Other", {600, 0}, {800, 100});
    auto& otherButton = other.addComponent<Button>();
    otherButton.onClick.calls = {callTo(behind, "Ping")};
    SceneObject& o = box("Language", {100, 400}, {400, 460});
    SceneObject& captionObject = element("Caption", {100, 400}, {400, 460}, &o);
    auto& caption = captionObject.addComponent<Label>();
    auto& list = o.addComponent<OptionList>();
    list.options = {"English", "Русский", "Українська"};
    // Three items of 50 make a popup 150 tall, hanging from the control's lower edge at 400 down
    // to 250. The items span 400 to 350, 350 to 300 and 300 to 250, which fixes the y of the taps
    // below.
    list.itemHeight = 50.0f;
    list.captionText = Ref<Label>(caption);
    list.onValueChanged.calls = {callTo(t, "SetInt", true)};
    list.setValueWithoutNotify(0);
    EXPECT_EQ(caption.text, "English");

    tap(0, {200, 430});
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.popupRect(), (Rect{{100, 250}, {400, 400}})) << "three items below the control";
    UiDrawList drawn;
    UiDrawer::draw(scene, drawn);
    EXPECT_GT(drawn.quads.size(), 3u);

    // (700, 50) lies on the Other button, so a tap let through by the list would raise
    // behind.pings.
    tap(1, {700, 50});
    EXPECT_FALSE(list.isOpen()) << "a tap outside closes the list";
    EXPECT_EQ(behind.pings, 0) << "and does not reach what lies under it";
    EXPECT_TRUE(t.ints.empty());

    tap(0, {200, 430});
    tap(0, {200, 320}); // the second item
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.value(), 1);
    EXPECT_EQ(caption.text, "Русский");
    EXPECT_EQ(t.ints, (std::vector<int>{1}));

    tap(0, {200, 430});
    // y = 370 is on the first item and y = 270 on the third; the value is 1 beforehand, so
    // choosing either would show.
    down(0, {200, 370}); // press one item, slide to another
    move(0, {200, 270});
    up(0, {200, 270});
    EXPECT_EQ(list.value(), 1) << "an option is chosen only by lifting on the item pressed";

    list.close();
    list.setValue(99);
    EXPECT_EQ(list.value(), 2) << "clamped";
    list.setValue(-5);
    EXPECT_EQ(list.value(), 0);

    // Hiding the panel it sits in closes an open list.
    SceneObject& panel = element("Panel", {0, 0}, {800, 600});
    // The panel covers the whole 800 by 600 screen, so the list keeps its place and a tap at y =
    // 430 still opens it.
    o.transform().setParent(&panel.transform());
    auto& panelSwitch = panel.addComponent<Panel>();
    tap(0, {200, 430});
    ASSERT_TRUE(list.isOpen());
    panelSwitch.setEnabled(false);
    tap(0, {700, 50});
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(behind.pings, 1) << "the list no longer holds the pointers";
}

TEST_F(ControlsTest, ScrollViewKeepsItsContentInsideTheViewport) {
    SceneObject& view = box("View", {100, 100}, {500, 500});
    auto& scroll = view.addComponent<ScrollView>();
    SceneObject& content = scene.create("Content", &view);
    auto& rt = content.addComponent<RectTransform>();
    // The offsets count from the viewport's top edge at 500, so the content reaches down to -500
    // and can move up by at most 1000 - 400 = 600.
    rt.setAnchors(Vec2(0, 1), Vec2(1, 1)); // top-stretched, 1000 tall
    rt.setOffsets(Vec2(0, -1000), Vec2(0, 0));
    scroll.content = Ref<RectTransform>(rt);
    scroll.inertia = false;

    down(0, {300, 200});
    // Gets the drag going. The next check expects the full 500 - 200 = 300 from the press, not the
    // 240 from here.
    move(0, {300, 260});
    move(0, {300, 500});
    EXPECT_NEAR(rt.rect().max.y, 500.0f + 300.0f, 1e-3f) << "follows the finger from where it pressed";
    move(0, {300, 2000});
    EXPECT_NEAR(rt.rect().min.y, 100.0f, 1e-3f) << "stops with its bottom at the viewport's bottom";
    move(0, {300, -2000});
    EXPECT_NEAR(rt.rect().max.y, 500.0f, 1e-3f) << "and with its top at the top";
    up(0, {300, -2000});

    rt.setOffsets(Vec2(0, -200), Vec2(0, 0)); // shorter than the viewport
    scroll.scrollBy(Vec2(0, 150));
    EXPECT_NEAR(rt.rect().max.y, 500.0f, 1e-3f) << "short content rests at the top";
}

TEST_F(ControlsTest, JoystickFollowsOnlyThePointerHoldingIt) {
    SceneObject& o = element("MoveJoystick", {0, 0}, {200, 200}); // centre (100, 100), radius 100
    auto& stick = o.addComponent<OnScreenJoystick>();
    SceneObject& knob = element("Knob", {75, 75}, {125, 125}, &o);
    stick.handle = Ref<RectTransform>(knob.getComponent<RectTransform>());
    // The distance from the centre over the radius is cut at 1, then the stretch from 0.2 to 1 is
    // spread over 0 to 1: x = 160 gives (0.6 - 0.2) / 0.8 = 0.5.
    stick.deadZone = 0.2f;
    stick.handleRange = 0.5f;
    // The diagonal case lies beyond the rim on both axes. The vector is shortened as a whole to
    // length 1, giving 0.70711 on each axis, instead of each axis being cut to 1.
    struct Case {
        Vec2 at;
        Vec2 expected;
    };
    const Case cases[] = {
        {{100, 100}, {0, 0}},
        {{115, 100}, {0, 0}}, // inside the dead zone
        {{160, 100}, {0.5f, 0}},
        {{200, 100}, {1, 0}}, // (0.6 − 0.2) / 0.8, the rim
        {{100, 0}, {0, -1}},
        {{500, 100}, {1, 0}}, // beyond the rim: full, not more
        {{400, 400}, {0.70711f, 0.70711f}},
    };
    PointerEventData finger;
    finger.pointerId = 3;
    finger.position = Vec2(100, 100);
    stick.pointerDown(finger);
    for (const Case& c : cases) {
        finger.position = c.at;
        stick.drag(finger);
        EXPECT_NEAR(stick.horizontal(), c.expected.x, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(stick.vertical(), c.expected.y, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_GE(stick.horizontal(), -1.0f);
        EXPECT_LE(stick.horizontal(), 1.0f);
    }
    // Relies on the diagonal being the last case: the knob sits 100 * 0.5 = 50 from the centre,
    // which is about 35.4 along x.
    EXPECT_NEAR(knob.getComponent<RectTransform>()->rect().center().x, 100.0f + 0.70711f * 50.0f, 1e-2f)
        << "the handle travels half a radius";

    PointerEventData other;
    other.pointerId = 4;
    other.position = Vec2(0, 100);
    // Finger 4 presses at the far left, which would read -1 if it were followed. Its down, drag
    // and up must all be ignored while finger 3 holds the stick.
    stick.pointerDown(other);
    stick.drag(other);
    stick.pointerUp(other);
    EXPECT_TRUE(stick.held());
    EXPECT_EQ(stick.pointerId(), 3);
    EXPECT_GT(stick.horizontal(), 0.5f) << "another finger changes nothing";

    stick.pointerUp(finger);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.direction(), Vec2(0.0f));
    EXPECT_EQ(knob.getComponent<RectTransform>()->rect().center(), Vec2(100, 100));
}

} // namespace
} // namespace deeper::testing
