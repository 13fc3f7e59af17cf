/*
 * Checks that interfaces described in JSON come to life: components get their fields, references
 * find their objects, and controls call named operations on other objects. Text goes through
 * loadSceneJson() or Prefab::fromJson() and Instantiate(), then taps are fed to an EventSystem and
 * an OperationTarget shows what was called. Component types must be registered before any of the
 * JSON is read, which SetUp() does. The last test feeds in faulty fields and looks at the text of
 * the error.
 */
#include "UiFixture.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiComponents.h"

namespace deeper::testing {
namespace {

// Does not build on UiFixture, because the canvas here has to come from the data under test rather
// than from code.
class UiDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiComponents();
        // Lets the JSON name this test component just like the toolkit's own.
        ComponentRegistry::registerType<OperationTarget>("OperationTarget");
        // Equal to the reference resolution written in the JSON, so tap positions and rectangles
        // use the same numbers.
        Canvas::setScreenSize(Vec2(800, 600));
    }
    // A test may make a local scene the active one, so the pointer is cleared before the next test
    // starts.
    void TearDown() override { Scene::setActive(nullptr); }
    void tap(Scene& scene, Vec2 at) {
        events.process(scene, PointerInput{PointerInput::Kind::Down, 0, at, true, Vec2(0.0f)});
        // Pressed and released at the same point with the same pointer id, which makes it a click.
        events.process(scene, PointerInput{PointerInput::Kind::Up, 0, at, true, Vec2(0.0f)});
    }
    EventSystem events;
};

// The button carries three calls to cover the ways to write one: with a component name, without
// one, and aimed at a component of the toolkit itself. It refers to Canvas/Msaa, which stands
// further down, so references can't be resolved until the objects have been created. The slider's
// value of 3 lies outside its range on purpose, and the option list uses the button's label as its
// caption.
const char* kMenuScene = R"({"objects": [
  {"name": "Menu", "components": [
     {"type": "OperationTarget"}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas", "fields": {"referenceResolution": [800, 600]}}],
   "children": [
     {"name": "Start", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                             "offsetMin": [100, 100], "offsetMax": [300, 160]}},
        {"type": "Image", "fields": {"color": [0.1, 0.1, 0.1, 1]}},
        {"type": "Button", "fields": {
           "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0.2},
           "onClick": [{"target": {"ref": "Menu"}, "component": "OperationTarget", "operation": "Ping"},
                       {"target": {"ref": "Menu"}, "operation": "SetInt", "intArgument": 4},
                       {"target": {"ref": "Canvas/Msaa"}, "component": "Panel", "operation": "SetEnabled",
                        "boolArgument": false}]}}],
      "children": [
        {"name": "Text", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "offsetMin": [0, 0], "offsetMax": [0, 0]}},
           {"type": "Label", "fields": {"text": "Начать", "fontSize": 28, "alignment": 4,
                                        "raycastTarget": false}}]}]},
     {"name": "Quality", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                             "offsetMin": [100, 300], "offsetMax": [500, 340]}},
        {"type": "Image"},
        {"type": "Slider", "fields": {"minValue": 0.5, "maxValue": 1, "value": 3,
           "onValueChanged": [{"target": {"ref": "Menu"}, "operation": "SetFloat", "passValue": true}]}}]},
     {"name": "Msaa", "components": [
        {"type": "RectTransform"},
        {"type": "Panel"},
        {"type": "Image"},
        {"type": "OptionList", "fields": {"options": ["Off", "2x", "4x"], "value": 2,
                                          "captionText": {"ref": "Canvas/Start/Text"}}}]}]}
]})";

TEST_F(UiDataTest, AMenuFromASceneFileWorksWhenTapped) {
    auto scene = loadSceneJson(kMenuScene, "scenes/menu.json");
    auto* target = scene->find("Menu")->getComponent<OperationTarget>();
    auto* label = scene->find("Canvas/Start/Text")->getComponent<Label>();
    // The label has anchors 0 to 1 and no offsets, so it takes exactly the rectangle of its
    // parent, the button.
    EXPECT_EQ(label->rect(), (Rect{{100, 100}, {300, 160}}));
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(scene->find("Canvas/Start")->getComponent<Button>()->colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1));
    // The data says 3 and the range is 0.5 to 1, so the upper end remains.
    EXPECT_FLOAT_EQ(scene->find("Canvas/Quality")->getComponent<Slider>()->value(), 1.0f) << "clamped on load";
    // Index 2 is the third option, and it replaces the text that the label had in the data.
    EXPECT_EQ(label->text, "4x") << "the option list shows its choice";

    auto* msaaPanel = scene->find("Canvas/Msaa")->getComponent<Panel>();
    EXPECT_TRUE(msaaPanel->enabled());
    // The point is the middle of the button, whose corners are (100, 100) and (300, 160).
    tap(*scene, {200, 130}); // through the label, which takes no pointers
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(target->ints, (std::vector<int>{4}));
    EXPECT_FALSE(msaaPanel->enabled()) << "the same tap closed a panel through its own operation";
    tap(*scene, {300, 320}); // half-way along 0.5..1
    // The slider runs from x = 100 to 500, so 300 is half-way: 0.5 + 0.5 * 0.5 = 0.75. A single
    // entry also shows that clamping at load called nothing and that releasing did not report the
    // value twice.
    EXPECT_EQ(target->floats, (std::vector<float>{0.75f}));
}

TEST_F(UiDataTest, ACopiedPanelCallsTheCopiesOfItsTargets) {
    auto prefab = Prefab::fromJson(R"({"name": "Dialog",
      "components": [{"type": "Canvas", "fields": {"referenceResolution": [800, 600]}}, {"type": "OperationTarget"}],
      "children": [{"name": "Ok", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "operation": "Ping"}]}}]}]})",
                                   "prefabs/dialog.json");
    Scene scene;
    Scene::setActive(&scene);
    SceneObject& a = Instantiate(*prefab, scene);
    // Both copies cover the whole screen, so the first is switched off to let the tap reach the
    // second.
    a.setActive(false);
    SceneObject& b = Instantiate(*prefab, scene);
    tap(scene, {400, 300});
    EXPECT_EQ(b.getComponent<OperationTarget>()->pings, 1);
    // A count here would mean that the copied button still pointed at another copy's target.
    EXPECT_EQ(a.getComponent<OperationTarget>()->pings, 0);
}

TEST_F(UiDataTest, BadUiFieldsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // One case each for a misspelt field (the real name has a capital S), a wrong type deep inside
    // a list, a picture that can't be loaded and a reference to no object. The nested case expects
    // the index in the path, so that an author can find the entry.
    const Case cases[] = {
        {R"({"objects": [{"name": "C", "components": [{"type": "Label", "fields": {"fontsize": 3}}]}]})",
         "unknown field \"fontsize\""},
        {R"({"objects": [{"name": "C", "components": [{"type": "Button", "fields": {"onClick": [{"operation": 3}]}}]}]})",
         "onClick[0].operation"},
        {R"({"objects": [{"name": "C", "components": [{"type": "Image", "fields": {"picture": "textures/none.png"}}]}]})",
         "picture"},
        {R"({"objects": [{"name": "C", "components": [{"type": "OptionList", "fields": {"captionText": {"ref": "Nope"}}}]}]})",
         "captionText"},
    };
    for (const Case& c : cases) {
        try {
            loadSceneJson(c.json, "scenes/ui.json");
            // Reached when loading did not throw. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("scenes/ui.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace deeper::testing
