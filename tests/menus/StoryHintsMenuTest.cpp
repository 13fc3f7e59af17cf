// The notes menu in a small interface built in code: a menu group, an in-game
// interface group, the notes panel with its page window, the alert and the
// quick-access button. Frames run through the host's frame loop, so the fades'
// sequences resume as they do in the game.

#include "menus/StoryHintsMenu.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "settings/LanguageData.h"
#include "settings/PrefsKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace deeper {
namespace {

using ui::Graphic;
using ui::Image;
using ui::InputReceiver;
using ui::Label;
using ui::Rect;
using ui::RectTransform;

constexpr float kFrame = 1.0f / 60.0f;

// English has notes 0 to 2, and Ukrainian only note 0, which leaves two notes to fall back to
// English. The picture numbers 0 and 1 match the two images that build() supplies.
const char* kThreeNotes = "<not0 eng>First page{0}A caption\n"
                          "<not1 eng>Second page\n"
                          "<not2 eng>{1}Third\n"
                          "<not0 ukr>Перша сторінка{0}Підпис\n";

// This state is static and outlives the scene, so without the reset a test would begin with the
// notes, score and language of the one before. Clearing hintsMenu also drops the pointer to a
// component whose scene is about to go.
void resetNotesStatics() {
    StoryHintsMenu::obtainScore = 0;
    StoryHintsMenu::lastHint = 0;
    StoryHintsMenu::currentHint = 0;
    StoryHintsMenu::hintsTranslated.clear();
    StoryHintsMenu::hintsMenu = nullptr;
    LanguageData::loadLanguageID = 0;
}

// Gives each test a store of its own, named after suite and test, and deletes what an earlier run
// left there. Calling it twice in one test would wipe what the test has stored, which is why the
// restart test reuses prefsFile.
std::filesystem::path prefsOfThisTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "menus" /
                        (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    return folder / "prefs.txt";
}

class StoryHintsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        ui::registerUiComponents();
        prefsFile = prefsOfThisTest();
        Prefs::setFile(prefsFile);
        resetNotesStatics();
        Time::reset();
        ui::Canvas::setScreenSize(screen);
        Scene::setActive(&scene);
    }
    // The scene is a member and is destroyed only after TearDown, so it is first taken out of use
    // as the active scene.
    void TearDown() override {
        Scene::setActive(nullptr);
        resetNotesStatics();
    }

    // With the default anchors, both at the parent's lower left corner, the offsets are plain
    // positions inside the parent. Anchors from 0 to 1 with zero offsets make the element fill its
    // parent instead.
    SceneObject& element(const std::string& name, SceneObject* parent, Vec2 min, Vec2 max, Vec2 anchorMin = Vec2(0.0f),
                         Vec2 anchorMax = Vec2(0.0f)) {
        SceneObject& o = scene.create(name, parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors(anchorMin, anchorMax);
        rt.setOffsets(min, max);
        return o;
    }

    std::shared_ptr<Texture> picture(int width, int height) { return std::make_shared<Texture>(width, height); }

    // Builds the interface; the notes file is given as text.
    StoryHintsMenu& build(const std::string& notes, bool enable = true) {
        root = &scene.create("Canvas");
        // The reference resolution equals the screen, so canvas units and pixels are the same and
        // the tests can use layout numbers directly as pointer positions.
        root->addComponent<ui::Canvas>().referenceResolution = screen;
        SceneObject& menuGroup = element("Menu", root, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
        mainMenuReceiver = &menuGroup.addComponent<InputReceiver>();
        menuButton = &element("NotesButton", &menuGroup, Vec2(10.0f), Vec2(110.0f, 40.0f));
        menuButton->addComponent<Label>().text = "Notes";
        SceneObject& hud = element("Hud", root, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
        hudReceiver = &hud.addComponent<InputReceiver>();
        hud.addComponent<Image>();

        SceneObject& panel = element("Notes", root, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
        panelReceiver = &panel.addComponent<InputReceiver>();
        panelBackdrop = &panel.addComponent<Image>();
        SceneObject& window = element("Window", &panel, Vec2(100.0f), Vec2(700.0f, 500.0f));
        window.addComponent<ui::RectMask>();
        SceneObject& content = element("Content", &window, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
        // The template sits beside the window, not under the content, so it is not counted when a
        // test looks at the content's children.
        SceneObject& templ = element("Text", &panel, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(1.0f));
        auto& templateLabel = templ.addComponent<Label>();
        templateLabel.fontSize = 20.0f;
        templateLabel.color.a = 0.0f;
        templ.setActive(false);
        alert = &element("Alert", root, Vec2(740.0f, 540.0f), Vec2(790.0f, 590.0f)).addComponent<Image>();
        alert->color.a = 0.0f;
        openButton = &element("OpenNotes", root, Vec2(680.0f, 540.0f), Vec2(730.0f, 590.0f)).addComponent<Image>();

        // Two components share the work: this one carries the notes text and is marked as
        // initializer, while the one on the panel shows the pages. The panel's component gets no
        // text of its own, so the notes reach it through the class's static list.
        SceneObject& parser = scene.create("NotesFile");
        auto& init = parser.addComponent<StoryHintsMenu>();
        init.initializer = true;
        init.storHintsTextData = AssetRef<TextAsset>(std::make_shared<TextAsset>(notes));
        // Picture 0 is 120 high and picture 1 is 80, the heights that the page layout test
        // expects.
        init.images = {AssetRef<Texture>(picture(300, 120)), AssetRef<Texture>(picture(200, 80))};

        auto& menu = panel.addComponent<StoryHintsMenu>();
        menu.enable = enable;
        menu.menuBut = menuButton;
        menu.contentSize = content.getComponent<RectTransform>();
        menu.readableMask = &window;
        menu.textTemplate = &templateLabel;
        menu.images = init.images;
        // The timing tests count frames from these values: half a blink is 0.5 s or 30 frames, the
        // alert lasts 2 s or 120 frames, and a transition of 0.5 s gives each fade 15 frames.
        menu.alertFlickerTime = 0.5f;
        menu.hintAlertImg = alert;
        menu.newHintAlertTime = 2.0f;
        menu.storyNotesOpenBut = openButton;
        menu.transitionSpeed = 0.5f;
        menu.mainMenuCaster = mainMenuReceiver;
        menu.gameInterfaceCaster = hudReceiver;
        // One frame runs before the menu is handed out, so the components have started and the
        // notes are read when the test goes on.
        frame();
        return menu;
    }

    void frame(float dt = kFrame) { loop.runFrame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The page's blocks under the content, top to bottom.
    std::vector<SceneObject*> pageBlocks(const StoryHintsMenu& menu) const {
        // The pointers are good only until the page is rebuilt, so a test has to fetch them again
        // after paging. The first block is the label with the note's number.
        std::vector<SceneObject*> blocks;
        for (const Ref<SceneObject>& block : menu.items) blocks.push_back(block.get());
        return blocks;
    }

    Vec2 screen{800.0f, 600.0f};
    Scene scene;
    FrameLoop loop{FrameHooks{}};
    std::filesystem::path prefsFile;
    SceneObject* root = nullptr;
    SceneObject* menuButton = nullptr;
    InputReceiver* mainMenuReceiver = nullptr;
    InputReceiver* hudReceiver = nullptr;
    InputReceiver* panelReceiver = nullptr;
    Image* panelBackdrop = nullptr;
    Image* alert = nullptr;
    Image* openButton = nullptr;
};

// Reaching 100 points unlocks a single note and sets the score back to 0, however large the gain:
// 60 + 50 = 110 loses 10, and 250 still gives one note. With three notes in the file, the fourth
// hundred unlocks nothing.
TEST_F(StoryHintsMenuTest, EveryHundredPointsUnlockOneNoteAndTheExcessIsDropped) {
    const struct {
        const char* name;
        std::vector<int32_t> gains;
        bool enable;
        int32_t notes;
        int32_t collected;
    } cases[] = {
        {"60 then 50", {60, 50}, true, 1, 0},
        {"exactly 100", {100}, true, 1, 0},
        {"past 200 in one gain", {250}, true, 1, 0},
        {"just short", {40, 59}, true, 0, 99},
        {"more than the file holds", {100, 100, 100, 100}, true, 3, 0},
        {"unlocking switched off", {100}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case has to empty the store, the statics
        // and the scene itself.
        Prefs::DeleteAll();
        resetNotesStatics();
        for (SceneObject* o : scene.roots()) scene.destroy(*o);
        frame();
        build(kThreeNotes, c.enable);
        EXPECT_FALSE(menuButton->activeSelf()) << "nothing unlocked yet";
        for (int32_t gain : c.gains) StoryHintsMenu::AddScore(gain);
        EXPECT_EQ(StoryHintsMenu::lastHint, c.notes);
        EXPECT_EQ(StoryHintsMenu::obtainScore, c.collected);
        EXPECT_EQ(Prefs::GetInt(prefsKeys::hintNum, 0), c.notes);
        // A partial score is held in memory only: after 40 and 59 the 99 points have no key in the
        // store, while the cases that end at 0 have one.
        EXPECT_EQ(Prefs::HasKey(prefsKeys::hintsScore), c.collected == 0);
        EXPECT_EQ(menuButton->activeSelf(), c.notes > 0);
        EXPECT_EQ(openButton->object().activeSelf(), c.notes > 0);
    }
}

// The child leaves through std::_Exit, which runs no destructors or exit handlers, so AddScore
// itself must have put both notes on disk. Its exit code tells the parent whether two notes were
// unlocked.
TEST_F(StoryHintsMenuTest, TheUnlockedNotesSurviveARestartOfTheProcess) {
    // The unlocking run is a process of its own that ends without any quit hook;
    // the store it leaves on disk is all this process reads.
    EXPECT_EXIT(
        {
            build(kThreeNotes);
            StoryHintsMenu::AddScore(100);
            StoryHintsMenu::AddScore(100);
            std::_Exit(StoryHintsMenu::lastHint == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Setting the file again makes this process take up what the child wrote, since the store was
    // opened in SetUp while the file did not yet exist.
    Prefs::setFile(prefsFile);
    StoryHintsMenu& menu = build(kThreeNotes);
    EXPECT_EQ(StoryHintsMenu::lastHint, 2);
    // lastHint is a count and currentHint an index from 0, so two unlocked notes make 1 the
    // newest.
    EXPECT_EQ(StoryHintsMenu::currentHint, 1);
    EXPECT_TRUE(menuButton->activeSelf());
    menu.GoToStoryHints(true);
    EXPECT_EQ(pageBlocks(menu).front()->getComponent<Label>()->text, "1");
}

// One fault drops the whole file: note 0 is well formed, yet the list stays empty and a full 100
// points unlock nothing.
TEST_F(StoryHintsMenuTest, ABrokenNotesFileLeavesTheGameWithoutNotes) {
    // The fault is logged while the interface is built, so the capture has to exist before that.
    LogCapture log;
    build("<not0 eng>fine{0}\n<not1 eng>\nbroken {7}");
    EXPECT_TRUE(log.contains(":3: picture 7 does not exist")) << "the message names the line";
    EXPECT_TRUE(StoryHintsMenu::hintsTranslated.empty());
    StoryHintsMenu::AddScore(100);
    EXPECT_EQ(StoryHintsMenu::lastHint, 0);
    EXPECT_FALSE(menuButton->activeSelf());
    EXPECT_FALSE(openButton->object().activeSelf());
}

TEST_F(StoryHintsMenuTest, ANoteMissingInTheCurrentLanguageIsShownInEnglish) {
    // The language has to be chosen before the build, because the list is filled from it then.
    // Index 2 is Ukrainian.
    LanguageData::loadLanguageID = 2;
    build(kThreeNotes);
    ASSERT_EQ(StoryHintsMenu::hintsTranslated.size(), 3u);
    EXPECT_EQ(StoryHintsMenu::hintsTranslated[0].text, "Перша сторінка{0}Підпис\n");
    EXPECT_EQ(StoryHintsMenu::hintsTranslated[1].text, "Second page\n");
}

// The page starts with the number and the leading text, and each picture adds two blocks, itself
// and its caption, even if the caption is empty: 2 + 3 * 2 = 8. Line breaks next to the markup do
// not show up in the texts.
TEST_F(StoryHintsMenuTest, APageStacksItsNumberTextsAndPicturesDownTheContent) {
    StoryHintsMenu& menu = build("<not0 eng>\nLead text{0}\nFirst caption\n{1}{0}");
    StoryHintsMenu::AddScore(100);
    menu.GoToStoryHints(true);
    const std::vector<SceneObject*> blocks = pageBlocks(menu);
    // Number, leading text, picture 0, its caption, picture 1, an empty caption, picture 0, an empty caption.
    ASSERT_EQ(blocks.size(), 8u);
    const char* texts[] = {"0", "Lead text", nullptr, "First caption", nullptr, "", nullptr, ""};
    const float heights[] = {0, 0, 120, 0, 80, 0, 120, 0};
    // y grows upwards, so each block's top has to lie at or below the bottom of the one before,
    // and the 0.01 absorbs rounding.
    float previousBottom = 500.0f - 10.0f + 0.01f; // the window's top, less the first gap
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i]->parent(), &menu.contentSize->object()) << "blocks move under the scrolling content";
        const Rect r = RectTransform::rectOf(*blocks[i]);
        EXPECT_LE(r.max.y, previousBottom);
        if (texts[i]) {
            ASSERT_NE(blocks[i]->getComponent<Label>(), nullptr);
            EXPECT_EQ(blocks[i]->getComponent<Label>()->text, texts[i]);
            // The template is transparent, so full opacity shows that the page does not take over
            // its alpha.
            EXPECT_FLOAT_EQ(blocks[i]->getComponent<Label>()->color.a, 1.0f);
        } else {
            ASSERT_NE(blocks[i]->getComponent<Image>(), nullptr);
            EXPECT_FLOAT_EQ(r.height(), heights[i]);
            EXPECT_NEAR(r.center().x, 400.0f, 0.01f) << "pictures stand centred at their own size";
        }
        previousBottom = r.min.y + 0.01f;
    }
    // The content reaches from the window's top to a margin below the last block,
    // so that scrolled to its end the page shows all of its last block.
    const Rect content = menu.contentSize->rect();
    EXPECT_FLOAT_EQ(content.max.y, 500.0f);
    // The same gap of 10 as above the first block is kept below the last one.
    EXPECT_NEAR(content.min.y, RectTransform::rectOf(*blocks.back()).min.y - 10.0f, 0.01f);

    // With one note unlocked, paging wraps back to the same note, so the page must come out with
    // the same eight blocks.
    menu.anotherHint(false);
    frame();
    EXPECT_EQ(pageBlocks(menu).size(), 8u) << "paging rebuilds the page";
    size_t underContent = 0;
    // The menu's item list names only the new blocks and would hide leftovers, so the active
    // children of the content are counted as well.
    for (Transform* child : menu.contentSize->object().transform().children())
        underContent += child->object().activeSelf();
    EXPECT_EQ(underContent, 8u) << "the old page is gone";
}

TEST_F(StoryHintsMenuTest, PagingWrapsAroundTheUnlockedNotes) {
    StoryHintsMenu& menu = build(kThreeNotes);
    for (int i = 0; i < 3; ++i) StoryHintsMenu::AddScore(100);
    menu.GoToStoryHints(true);
    EXPECT_EQ(StoryHintsMenu::currentHint, 2) << "the panel opens on the newest note";
    // false steps forward and true back. From note 2, forward wraps to 0 and then goes to 1; back
    // goes to 0, wraps to 2 and ends at 1.
    const struct {
        bool left;
        int32_t shows;
    } steps[] = {{false, 0}, {false, 1}, {true, 0}, {true, 2}, {true, 1}};
    for (const auto& s : steps) {
        menu.anotherHint(s.left);
        EXPECT_EQ(StoryHintsMenu::currentHint, s.shows);
        EXPECT_EQ(pageBlocks(menu).front()->getComponent<Label>()->text, std::to_string(s.shows));
    }
}

// The exception has to come before any state changes: with pause set or the main menu's receiver
// disabled, the player would be left with no panel and no working menu.
TEST_F(StoryHintsMenuTest, OpeningWithNothingUnlockedFailsBeforeAnyFade) {
    StoryHintsMenu& menu = build(kThreeNotes);
    EXPECT_THROW(menu.GoToStoryHints(true), GameError);
    EXPECT_FALSE(menu.pause);
    EXPECT_TRUE(mainMenuReceiver->enabled());
}

TEST_F(StoryHintsMenuTest, FromTheGameTheInterfaceGoesAtOnceAndThePanelFadesInOverHalfTheTransition) {
    StoryHintsMenu& menu = build(kThreeNotes);
    StoryHintsMenu::AddScore(100);
    EXPECT_FALSE(panelReceiver->enabled());
    menu.GoToStoryHints(false);
    EXPECT_FALSE(hudReceiver->object().activeSelf()) << "the in-game interface is switched off at once";
    frame();
    // One frame of the fifteen gives an opacity of about 0.07.
    EXPECT_LT(pageBlocks(menu).front()->getComponent<Label>()->color.a, 0.2f) << "the page fades in with the panel";
    // 0.5 s transitions: the fade in takes 0.25 s, 15 frames at 60 per second.
    frames(13);
    // Fourteen of the fifteen frames have run, about 0.93, so the panel is nearly opaque but the
    // fade has not ended.
    EXPECT_GT(panelBackdrop->color.a, 0.8f);
    EXPECT_LT(panelBackdrop->color.a, 1.0f);
    EXPECT_FALSE(panelReceiver->enabled()) << "no taps while the panel fades";
    frames(3);
    EXPECT_FLOAT_EQ(panelBackdrop->color.a, 1.0f);
    EXPECT_TRUE(panelReceiver->enabled());

    menu.Return();
    EXPECT_FALSE(panelReceiver->enabled());
    frames(20);
    EXPECT_FLOAT_EQ(panelBackdrop->color.a, 0.0f);
    // The blocks outlive the closing, and each is either a label or an image, so whichever graphic
    // it has must have faded out with the backdrop.
    for (const Ref<SceneObject>& block : menu.items) {
        const Graphic* shown = block->getComponent<Label>();
        if (!shown) shown = block->getComponent<Image>();
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->color.a, 0.0f) << "the page goes with the panel";
    }
    EXPECT_TRUE(hudReceiver->object().activeSelf()) << "the interface comes back at once once the panel is out";
    EXPECT_TRUE(hudReceiver->enabled());
}

TEST_F(StoryHintsMenuTest, AMenuGroupNeverFadedBeforeDisappearsInOneFrameAndFadesBackIn) {
    StoryHintsMenu& menu = build(kThreeNotes);
    auto* menuLabel = menuButton->getComponent<Label>();
    StoryHintsMenu::AddScore(100);
    menu.GoToStoryHints(true);
    // The call only starts the sequence, and the menu keeps its look until the next frame.
    EXPECT_FLOAT_EQ(menuLabel->color.a, 1.0f);
    frame();
    EXPECT_FLOAT_EQ(menuLabel->color.a, 0.0f) << "the group's opacity starts at 0";
    frames(20);
    menu.Return();
    // Closing runs two fades of 15 frames one after the other, the panel out and then the menu in.
    // Frame 10 lies in the first, and by frame 35 both are done.
    frames(10);
    EXPECT_FALSE(mainMenuReceiver->enabled()) << "the panel fades out first";
    frames(25);
    EXPECT_FLOAT_EQ(menuLabel->color.a, 1.0f);
    EXPECT_TRUE(mainMenuReceiver->enabled());
    EXPECT_FLOAT_EQ(panelBackdrop->color.a, 0.0f);
}

TEST_F(StoryHintsMenuTest, TheAlertBlinksStandsStillWhileThePanelIsOpenAndThenTheButtonGoes) {
    StoryHintsMenu& menu = build(kThreeNotes);
    StoryHintsMenu::AddScore(100);
    EXPECT_TRUE(menu.NewHintFound);
    frames(15); // a quarter of a second at 0.5 s per half blink
    EXPECT_NEAR(alert->color.a, 0.5f, 0.05f);
    // 45 frames are 0.75 s: the opacity reached 1 at 0.5 s and is back near 0.5.
    frames(30);
    EXPECT_LT(alert->color.a, 0.6f) << "past full opacity it falls again";

    menu.GoToStoryHints(false);
    EXPECT_FLOAT_EQ(alert->color.a, 0.0f) << "opening the notes drops the alert at once";
    const float left = menu.nhAlTimer;
    // 120 frames are the whole alert time, so a timer that kept running would have expired here.
    frames(120);
    EXPECT_FLOAT_EQ(menu.nhAlTimer, left) << "the alert time stands still while the panel is open";
    EXPECT_TRUE(openButton->object().activeSelf());
    menu.Return();
    // The timer goes on from where it stood, about 1.25 s or 75 frames. The check stops two frames
    // short to see the button still there, and four more frames take it past the end.
    frames(static_cast<int>(left / kFrame) - 2);
    EXPECT_TRUE(openButton->object().activeSelf());
    EXPECT_FLOAT_EQ(alert->color.a, 0.0f) << "once the notes were opened the alert does not blink again";
    frames(4);
    EXPECT_FALSE(openButton->object().activeSelf());
    EXPECT_FALSE(menu.NewHintFound);
}

TEST_F(StoryHintsMenuTest, TheButtonsOfThePanelReachItsOperations) {
    StoryHintsMenu& menu = build(kThreeNotes);
    for (int i = 0; i < 2; ++i) StoryHintsMenu::AddScore(100);
    SceneObject& next = element("Next", &menu.object(), Vec2(600.0f, 20.0f), Vec2(700.0f, 80.0f));
    next.addComponent<Label>().text = "Next";
    auto& button = next.addComponent<ui::Button>();
    // The call names its component and method as text, and the last value is the bool handed to
    // anotherHint, where false means forward.
    button.onClick.calls.push_back(ui::OperationCall{&menu.object(), "StoryHintsMenu", "anotherHint", 0, 0.0f, false});
    menu.GoToStoryHints(false);
    // The panel takes no taps until its 15 frames of fading are over, so the press has to wait.
    frames(20);
    ui::EventSystem events;
    events.process(scene, ui::PointerInput{ui::PointerInput::Kind::Down, 0, Vec2(650.0f, 50.0f), true, Vec2(0.0f)});
    events.process(scene, ui::PointerInput{ui::PointerInput::Kind::Up, 0, Vec2(650.0f, 50.0f), true, Vec2(0.0f)});
    EXPECT_EQ(StoryHintsMenu::currentHint, 0) << "from the newest note, next wraps to the first";
}

} // namespace
} // namespace deeper
