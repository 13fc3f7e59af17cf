/*
 * Checks how pointer positions become enter, down, drag, up, click and exit events, and which
 * object receives each. Tests feed the event system through the fixture's down, move and up or
 * with frames of input state, and some query the raycast directly. A raycast yields the elements
 * under a point, topmost first, and a press climbs from the top one to the nearest object that
 * handles it. Recorders write what arrives into one journal as event:object:pointer, so the exact
 * order can be compared, while bound buttons count pings.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiTree.h"

namespace deeper::testing {
namespace {

class EventSystemTest : public UiFixture {
protected:
    Button& button(const std::string& name, Vec2 min, Vec2 max, OperationTarget& target,
                   SceneObject* parent = nullptr) {
        SceneObject& o = box(name, min, max, parent);
        auto& b = o.addComponent<Button>();
        OperationCall call;
        call.target = Ref<SceneObject>(target.object());
        call.component = "OperationTarget";
        call.operation = "Ping";
        b.onClick.calls.push_back(call);
        return b;
    }
    OperationTarget& target() { return scene.create("Target").addComponent<OperationTarget>(); }
    // Shared by the recorders of a test, so the order between objects shows too. Clear it before
    // checking a second gesture.
    std::vector<std::string> journal;
};

TEST_F(EventSystemTest, TapOnAButtonCallsItsBoundOperation) {
    OperationTarget& t = target();
    button("Start", {100, 100}, {300, 160}, t);
    // A click needs both the press and the release on the button, so sliding off or on gives none.
    // The edge case uses the minimum corner, which counts as inside.
    struct Case {
        const char* what;
        Vec2 press, release;
        int pings;
    };
    const Case cases[] = {
        {"tap inside", {150, 130}, {150, 130}, 1},
        {"slide off before lifting", {150, 130}, {400, 400}, 0},
        {"slide on from outside", {400, 400}, {150, 130}, 0},
        {"tap outside", {50, 50}, {50, 50}, 0},
        {"tap on the edge", {100, 100}, {100, 100}, 1},
    };
    for (const Case& c : cases) {
        // One button and one target serve all the cases, so the count starts afresh each time.
        t.pings = 0;
        down(3, c.press);
        move(3, c.release);
        up(3, c.release);
        EXPECT_EQ(t.pings, c.pings) << c.what;
    }
}

TEST_F(EventSystemTest, DisabledInputReceiverBlocksItsPanelAndLetsPointersThrough) {
    OperationTarget& t = target();
    SceneObject& backdrop = box("Backdrop", {0, 0}, {800, 600});
    recorder(backdrop, journal);
    SceneObject& panel = element("Menu", {50, 50}, {750, 550});
    auto& receiver = panel.addComponent<InputReceiver>();
    button("Resume", {100, 100}, {300, 160}, t, &panel);

    receiver.setEnabled(false);
    tap(0, {150, 130});
    EXPECT_EQ(t.pings, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:Backdrop:0", "down:Backdrop:0", "up:Backdrop:0",
                                                 "click:Backdrop:0", "exit:Backdrop:0"}))
        << "the tap falls through to what lies behind";

    receiver.setEnabled(true);
    journal.clear();
    tap(0, {150, 130});
    EXPECT_EQ(t.pings, 1);
    EXPECT_TRUE(journal.empty()) << "the button now takes the tap";
}

TEST_F(EventSystemTest, NearestInputReceiverDecides) {
    OperationTarget& t = target();
    SceneObject& outer = element("Outer", {0, 0}, {800, 600});
    // Looking up from an element, the first receiver found decides. Inner's enabled one shields
    // its button from this disabled one, while OuterButton has no nearer receiver; so the two taps
    // give one ping.
    outer.addComponent<InputReceiver>().setEnabled(false);
    SceneObject& inner = element("Inner", {0, 0}, {400, 600}, &outer);
    auto& innerReceiver = inner.addComponent<InputReceiver>();
    button("InnerButton", {100, 100}, {200, 200}, t, &inner);
    button("OuterButton", {500, 100}, {600, 200}, t, &outer);
    tap(0, {150, 150});
    tap(1, {550, 150});
    EXPECT_EQ(t.pings, 1) << "the inner panel has an enabled receiver of its own";
    innerReceiver.setEnabled(false);
    tap(0, {150, 150});
    EXPECT_EQ(t.pings, 1);
}

TEST_F(EventSystemTest, TwoFingersOnTwoControlsAreToldApartById) {
    SceneObject& stick = box("Stick", {0, 0}, {300, 300});
    recorder(stick, journal);
    SceneObject& use = box("Use", {500, 0}, {800, 300});
    recorder(use, journal);

    down(7, {150, 150});
    down(9, {650, 150});
    move(7, {200, 150}); // past the drag threshold
    up(9, {650, 150});
    move(7, {210, 160});
    up(7, {210, 160});
    // The move past the threshold yields begin and drag together. At the lift the order is up,
    // click, end, exit. Stick handles both the press and the drag, so its click survives; finger 9
    // does not move and gets no begin or end.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter:Stick:7", "down:Stick:7", "enter:Use:9", "down:Use:9", "begin:Stick:7",
                                        "drag:Stick:7", "up:Use:9", "click:Use:9", "exit:Use:9", "drag:Stick:7",
                                        "up:Stick:7", "click:Stick:7", "end:Stick:7", "exit:Stick:7"}));
    EXPECT_EQ(events.pointer(7), nullptr) << "lifted fingers are forgotten";
}

TEST_F(EventSystemTest, HoveredListListsOverlappingElementsTopFirst) {
    SceneObject& group = element("Group", {0, 0}, {800, 600});
    SceneObject& back = box("Back", {0, 0}, {400, 400}, &group);
    SceneObject& middle = box("Middle", {100, 100}, {300, 300}, &group);
    SceneObject& front = box("Front", {150, 150}, {250, 250}, &middle);
    SceneObject& ghost = box("Ghost", {0, 0}, {800, 600}, &group);
    ghost.getComponent<Image>()->raycastTarget = false; // drawn on top, never hit
    SceneObject& hiddenPanel = element("Hidden", {0, 0}, {800, 600}, &group);
    hiddenPanel.addComponent<Panel>().setEnabled(false);
    box("UnderHidden", {0, 0}, {800, 600}, &hiddenPanel);
    SceneObject& window = element("Window", {500, 0}, {600, 100}, &group);
    window.addComponent<RectMask>();
    box("Clipped", {0, 0}, {800, 600}, &window); // only its part inside the window counts

    recorder(back, journal);
    auto hovered = UiTree::hoveredObjects(UiTree::raycast(scene, {200, 200}));
    // The hit images come top first, followed by the ancestors Group and the canvas. Middle is
    // both a hit and Front's parent, yet appears once. Group spans the whole screen but is no hit
    // by itself, which is why the list for (700, 500) is empty.
    EXPECT_EQ(hovered, (std::vector<SceneObject*>{&front, &middle, &back, &group, canvasObject}));
    hovered = UiTree::hoveredObjects(UiTree::raycast(scene, {50, 50}));
    EXPECT_EQ(hovered, (std::vector<SceneObject*>{&back, &group, canvasObject}));
    hovered = UiTree::hoveredObjects(UiTree::raycast(scene, {700, 500}));
    EXPECT_EQ(hovered, (std::vector<SceneObject*>{})) << "masked out and hidden elements are not under the pointer";

    // The press reaches the top element's nearest handler, and the event carries the list.
    SceneObject& panelRoot = element("Controls", {0, 0}, {800, 600});
    auto& routing = recorder(panelRoot, journal);
    SceneObject& joystick = box("Joystick", {600, 400}, {800, 600}, &panelRoot);
    SceneObject& knob = box("Knob", {650, 450}, {750, 550}, &joystick);
    journal.clear();
    // Knob and Joystick are hit first but have no handlers, so the press climbs to Controls. The
    // event still lists both, so the panel can find out which control was pressed.
    down(1, {700, 500});
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:Controls:1", "down:Controls:1"}))
        << "images without handlers pass the press to the panel that routes it";
    EXPECT_EQ(routing.lastHovered, (std::vector<SceneObject*>{&knob, &joystick, &panelRoot, canvasObject}));
    EXPECT_TRUE(events.pointer(1)->isHovered(&joystick));
}

TEST_F(EventSystemTest, CanvasesStackBySortingOrder) {
    SceneObject& hudObject = scene.create("Hud");
    auto& hud = hudObject.addComponent<Canvas>();
    hud.referenceResolution = screen;
    hud.sortingOrder = 5;
    SceneObject& over = box("Over", {0, 0}, {800, 600}, &hudObject);
    // Created after Over, yet beneath it: the sorting order of the canvases decides before the
    // order of creation does.
    SceneObject& under = box("Under", {0, 0}, {800, 600});
    auto hits = UiTree::raycast(scene, {10, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &over);
    EXPECT_EQ(hits[1].object, &under);
    hud.sortingOrder = -1;
    EXPECT_EQ(UiTree::raycast(scene, {10, 10})[0].object, &under);
    hud.setEnabled(false);
    EXPECT_EQ(UiTree::raycast(scene, {10, 10}).size(), 1u);
}

TEST_F(EventSystemTest, MouseEntersAndLeavesAlongTheHierarchy) {
    SceneObject& panel = box("Panel", {0, 0}, {400, 400});
    recorder(panel, journal);
    SceneObject& item = box("Item", {100, 100}, {200, 200}, &panel);
    recorder(item, journal);
    const int mouse = PointerEventData::kMousePointerId;
    move(mouse, {150, 150}, false);
    // Still inside Panel, so Item alone is left; going from a child to its parent gives the parent
    // neither an exit nor a second enter.
    move(mouse, {300, 300}, false);
    move(mouse, {600, 500}, false);
    // Nothing lies at (600, 500), so the press and release add nothing to the journal.
    down(mouse, {600, 500}, false);
    up(mouse, {600, 500}, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:Panel:-1", "enter:Item:-1", "exit:Item:-1", "exit:Panel:-1"}));
    ASSERT_NE(events.pointer(mouse), nullptr) << "the mouse stays known after its button is released";

    // Something appearing under a still pointer is entered on the next update.
    journal.clear();
    move(mouse, {150, 150}, false);
    item.setActive(false);
    // Runs without a move, so what lies under the resting pointer is worked out again from the
    // changed scene.
    events.update(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:Panel:-1", "enter:Item:-1"}))
        << "an inactive object gets no exit; it only stops being entered";
}

TEST_F(EventSystemTest, DragTakenByAnotherObjectCancelsTheClick) {
    OperationTarget& t = target();
    SceneObject& list = box("List", {0, 0}, {400, 600});
    recorder(list, journal);
    // Entry takes presses but not drags, and its parent List takes both. The press therefore goes
    // to Entry, which is why the journal has no down or up for List.
    button("Entry", {0, 0}, {400, 100}, t, &list);
    down(2, {200, 50});
    move(2, {200, 55}); // under the threshold: still a tap
    move(2, {200, 80});
    // (200, 80) is still on Entry, so the click is lost to the drag that List took over, not to
    // sliding off.
    up(2, {200, 80});
    EXPECT_EQ(t.pings, 0);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter:List:2", "begin:List:2", "drag:List:2", "end:List:2", "exit:List:2"}));
    journal.clear();
    down(2, {200, 50});
    move(2, {200, 55});
    up(2, {200, 55});
    EXPECT_EQ(t.pings, 1) << "small movements still make a tap";
}

TEST_F(EventSystemTest, FailingHandlersAndBindingsAreLoggedAndTheRestStillRuns) {
    LogCapture log;
    OperationTarget& t = target();
    Button& b = button("Broken", {0, 0}, {100, 100}, t);
    OperationCall fail = b.onClick.calls[0];
    fail.operation = "Fail";
    OperationCall missingOp = fail;
    missingOp.operation = "Nope";
    OperationCall wrongType = fail;
    wrongType.component = "Light";
    OperationCall noTarget;
    noTarget.operation = "Ping";
    // The list on the right is built in full before the assignment, so calls[0] is still the
    // working Ping. It comes last to show that the four broken calls ahead of it do not stop the
    // rest.
    b.onClick.calls = {fail, missingOp, wrongType, noTarget, b.onClick.calls[0]};
    tap(0, {50, 50});
    EXPECT_EQ(t.pings, 1) << "the last call still ran";
    EXPECT_TRUE(log.contains("operation failed on purpose"));
    EXPECT_TRUE(log.contains("no operation \"Nope\" on \"Target\""));
    EXPECT_TRUE(log.contains("\"Target\" has no Light component"));
    EXPECT_TRUE(log.contains("the target object is not set"));
    EXPECT_TRUE(log.contains("button \"Broken\" onClick"));
}

TEST_F(EventSystemTest, InputLayerFramesBecomePointerEvents) {
    OperationTarget& t = target();
    button("Use", {100, 100}, {300, 300}, t);
    SceneObject& area = box("View", {400, 0}, {800, 600});
    recorder(area, journal);
    auto script = std::make_shared<ScriptedInput>();
    script->pointerDown(0, 0, {200, 200}).pointerUp(0, 0); // a tap within one frame
    script->pointerDown(1, 1, {500, 300}).pointerMove(2, 1, {560, 300}).pointerUp(3, 1);
    script->pointerDown(2, 2, {200, 200}).pointerUp(4, 2); // a second finger meanwhile
    // Input is shared by the whole program, so it is reset before and after; otherwise state could
    // leak between tests.
    Input::reset();
    Input::install(script);
    // The last scripted release is in frame 4, so six frames play the script to its end. Input is
    // updated before its state is processed, or the events would lag a frame behind.
    for (int frame = 0; frame < 6; ++frame) {
        Input::update(1.0f / 60.0f);
        events.processInput(scene, Input::state());
    }
    Input::install(nullptr);
    Input::reset();
    EXPECT_EQ(t.pings, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:View:1", "down:View:1", "begin:View:1", "drag:View:1",
                                                 "up:View:1", "click:View:1", "end:View:1", "exit:View:1"}));
}

TEST_F(EventSystemTest, FreeMouseHoversOnceItMoves) {
    SceneObject& corner = box("Corner", {0, 0}, {100, 100});
    recorder(corner, journal);
    // Corner contains (0, 0), edges included, so a mouse resting at its starting position would
    // enter it if the system did not wait for the first movement.
    InputState state;
    events.processInput(scene, state); // a phone: the mouse never moves from (0, 0)
    events.processInput(scene, state);
    EXPECT_TRUE(journal.empty());
    state.mousePosition({50, 50});
    events.processInput(scene, state);
    state.mousePosition({500, 500});
    events.processInput(scene, state);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:Corner:-1", "exit:Corner:-1"}));
}

} // namespace
} // namespace deeper::testing
