// Pictures of the touch controls in the level at three phone and desktop
// screen sizes, with the lighter lit and a thumb on the joystick, written to
// the build tree's test-output/controls. Every control must lie inside the
// screen and clear of the edge where a phone's camera cut-out and rounded
// corners sit, and no two may overlap.
#include "TouchLevel.h"

#include "controls/canvasMobileController.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/data/Instantiate.h"
#include "platform/render/Light.h"
#include "platform/ui/RectTransform.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace deeper::controlstest {
namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class TouchScreens : public ::testing::TestWithParam<ScreenCase> {};

const std::vector<std::string> kControls = {"MoveJoystick", "ChangeItemLeft", "SelectedItem", "ChangeItemRight",
                                            "UsePlace",     "lighterSwitch",  "hideItemBut",  "ActivateItemBut"};

TEST_P(TouchScreens, ControlsLieInsideTheSafeAreaAndAreDrawn) {
    const ScreenCase& c = GetParam();
    TouchLevel level(5, c.width, c.height, true);
    // Two more items, one of them then taken into the hand: every control shows,
    // the use button offering to throw and the activate button to store.
    for (int i = 0; i < 2; ++i) {
        SceneObject& copy = Instantiate(*level.player->itemsAtTheStart.front(), level.scene());
        throwable& item = *copy.getComponent<throwable>();
        item.mapGen = level.player->mapGen;
        level.player->TakeItem(item);
    }
    level.frames(150); // the black cover has faded
    const Vec2 hide = level.centreOf("hideItemBut");
    level.fingerDown(1, hide);
    level.frames(45);
    level.fingerUp(1, hide);
    level.frame();
    ASSERT_EQ(level.use->caption, "throw");
    level.tap(1, level.centreOf("lighterSwitch"));
    ASSERT_TRUE(level.player->lighter->enabled());
    const Vec2 stick = level.centreOf("MoveJoystick/Background");
    level.fingerDown(0, stick);
    level.frame();
    level.fingerMove(0, stick + Vec2(0.0f, static_cast<float>(c.height) * 0.05f));
    level.frames(20);

    // A phone's cut-out takes up to about 4 % of the long side, its corners as much.
    const float side = static_cast<float>(c.width) * 0.045f;
    const float bottom = static_cast<float>(c.height) * 0.03f;
    const SceneObject* safeArea = level.scene().find("TouchControls/rotatePanel/SafeArea");
    ASSERT_NE(safeArea, nullptr);
    std::vector<ui::Rect> rects;
    for (const std::string& name : kControls) {
        // Hidden buttons too (the minimaps have nothing to activate): their place is kept.
        const SceneObject* o = nullptr;
        for (Transform* child : safeArea->transform().children()) {
            if (child->object().name == name) o = &child->object();
        }
        ASSERT_NE(o, nullptr) << name;
        const ui::Rect r = ui::RectTransform::screenRectOf(*o);
        EXPECT_GE(r.min.x, side) << name;
        EXPECT_LE(r.max.x, static_cast<float>(c.width) - side) << name;
        EXPECT_GE(r.min.y, bottom) << name;
        EXPECT_LE(r.max.y, static_cast<float>(c.height) - bottom) << name;
        // A fingertip is about 9 mm: on a 6.5" phone (1080 pixels ~ 69 mm) that is 140 pixels
        // at 2400 x 1080; the smallest control keeps 110 canvas units of the 720 high.
        EXPECT_GE(r.size().y, static_cast<float>(c.height) * 100.0f / 720.0f) << name;
        for (size_t i = 0; i < rects.size(); ++i) {
            const ui::Rect& o2 = rects[i];
            const bool apart = r.min.x >= o2.max.x || o2.min.x >= r.max.x || r.min.y >= o2.max.y || o2.min.y >= r.max.y;
            EXPECT_TRUE(apart) << name << " overlaps " << kControls[i];
        }
        rects.push_back(r);
    }

    const Image picture = level.shoot();
    const std::filesystem::path file = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "controls" /
                                       ("touch_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
    std::filesystem::create_directories(file.parent_path());
    picture.writePng(file);
    // The joystick under the thumb is drawn: its knob is light against the dark room.
    const Vec2 knob = level.centreOf("MoveJoystick/Stick");
    EXPECT_GT(picture.meanBrightness(static_cast<int>(knob.x) - 4, static_cast<int>(knob.y) - 4,
                                     static_cast<int>(knob.x) + 4, static_cast<int>(knob.y) + 4),
              0.45f)
        << "the knob shows where the thumb is";
    level.fingerUp(0, stick);
    level.frame();
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchScreens,
                         ::testing::Values(ScreenCase{"Phone2400x1080", 2400, 1080},
                                           ScreenCase{"Full1920x1080", 1920, 1080},
                                           ScreenCase{"Small1280x720", 1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenCase>& screen) { return screen.param.name; });

} // namespace
} // namespace deeper::controlstest
