// The shipped notes panel, drawn: one note's page at its top and scrolled to its
// end, in each language. The pictures land in the test output folder for a person
// to look at; the checks make sure the page shows its text and its picture.

#include "menus/StoryHintsMenu.h"

#include "app/Registration.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiDrawer.h"
#include "settings/LanguageData.h"
#include "settings/PrefsKeys.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace deeper {
namespace {

// Half of the canvas reference size 1920 x 1080 set below, in both directions, so one canvas unit
// is half a pixel whatever the match weight. The boxes given to brightPixels are in these 960 x
// 540 pixels and have to move if the size changes.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Every test here calls this first, so any of them can run alone under a filter. The static flag
// makes the type registration and the data roots a one-time step of the process.
void prepareOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::setConsole(false);
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    registerAllTypes();
}

AssetRef<TextAsset> text(const std::string& path) { return AssetRef<TextAsset>(Assets::load<TextAsset>(path)); }

// Pixels brighter than the dark panel, in a box of the screen (lower-left origin).
int brightPixels(const Image& picture, int x0, int y0, int x1, int y1) {
    // The box is half open: x1 and y1 themselves are not counted, so 200, 300, 760, 440 covers 560
    // x 140 = 78,400 pixels. Only the red channel is compared, which is enough to tell light
    // letters from a dark panel.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += picture.pixel(x, y).r > 0.45f;
    return count;
}

TEST(StoryNotesScreenshots, ANotePageInEveryLanguage) {
    prepareOnce();
    // The window stays hidden and has highDpi off, so the picture read back keeps to the 960 x 540
    // pixels the boxes are written for.
    Window window(WindowSettings{.title = "notes shot",
                                 .width = kWidth,
                                 .height = kHeight,
                                 .resizable = false,
                                 .highDpi = false,
                                 .vsync = false,
                                 .fullscreen = false,
                                 .hidden = true});
    GlRenderer renderer(window);
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "menus";
    std::filesystem::create_directories(folder);
    // A preferences file of this test's own keeps its stored values apart from those of the other
    // tests, which name different files.
    Prefs::setFile(folder / "screenshot_prefs.txt");
    const char* codes[] = {"eng", "rus", "ukr"};
    for (int32_t language = 0; language < 3; ++language) {
        SCOPED_TRACE(codes[language]);
        // Stored values and the statics below outlive a scene, so each language starts by wiping
        // them. With the note list emptied here, the 32 notes asserted further down must have been
        // read in this pass and not left by the language before.
        Prefs::DeleteAll();
        StoryHintsMenu::obtainScore = 0;
        StoryHintsMenu::lastHint = 0;
        StoryHintsMenu::hintsTranslated.clear();
        LanguageData::loadLanguageID = language;
        Time::reset();
        Scene scene;
        // The active scene is a plain pointer to this local object, so it is cleared again at the
        // end of the pass, before the scene is destroyed.
        Scene::setActive(&scene);
        ui::Canvas::setScreenSize(Vec2(kWidth, kHeight));
        // The order of the three files must match the language numbers and the codes array: 0
        // English, 1 Russian, 2 Ukrainian. The tables are filled before the panel exists, so its
        // start-up already finds the chosen language.
        LanguageData::defaultData = LanguageData::ChangeLanguage(
            language, {text("text/general_eng.txt"), text("text/general_rus.txt"), text("text/general_ukr.txt")});
        SceneObject& canvasObject = scene.create("Canvas");
        auto& canvas = canvasObject.addComponent<ui::Canvas>();
        canvas.referenceResolution = Vec2(1920.0f, 1080.0f);
        canvas.matchWidthOrHeight = 0.5f;
        SceneObject& panel =
            Instantiate(*Assets::load<Prefab>("prefabs/menus/story_notes.json"), scene, &canvasObject.transform());
        FrameLoop loop(FrameHooks{});
        // One frame has to run before the checks, since the notes are expected in the static list
        // only after the panel has started.
        loop.runFrame(1.0f / 60.0f);
        auto* menu = panel.getComponent<StoryHintsMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(StoryHintsMenu::hintsTranslated.size(), 32u);
        // A note's worth is 100 points, so two calls give the page something to show before the
        // menu is opened.
        for (int i = 0; i < 2; ++i) StoryHintsMenu::AddScore(100);
        menu->GoToStoryHints(true);
        // Sixty steps of 1/60 s make one second of game time for the panel to finish opening
        // before it is drawn.
        for (int i = 0; i < 60; ++i) loop.runFrame(1.0f / 60.0f);

        // Draws the scene first and the interface over it, then reads the pixels back before the
        // frame is ended. The picture that is saved is the same one the caller measures, so a
        // failed count can be looked up in its file, such as notes_eng_top.png.
        const auto shoot = [&](const std::string& name) {
            renderer.beginFrame();
            renderer.render(scene);
            UiDrawList list;
            ui::UiDrawer::draw(scene, list);
            renderer.drawUi(list);
            Image picture = renderer.readPixels();
            renderer.endFrame();
            picture.writePng(folder / ("notes_" + std::string(codes[language]) + "_" + name + ".png"));
            return picture;
        };
        const Image top = shoot("top");
        // With y counted from the bottom, rows 300 to 440 of 540 lie in the upper part of the
        // screen. The limit of 1500 is about 2 % of the box's 78,400 pixels: enough to prove that
        // text is there without depending on the words of one language.
        EXPECT_GT(brightPixels(top, 200, 300, 760, 440), 1500) << "the page's text shows at its top";
        auto* scroll = panel.findChild("Page")->getComponent<ui::ScrollView>();
        ASSERT_NE(scroll, nullptr);
        // 5000 units is meant to be more than the page is long, and the check counts on the view
        // stopping at its end. The frame after it lets the new position take effect before the
        // picture.
        scroll->scrollBy(Vec2(0.0f, 5000.0f));
        loop.runFrame(1.0f / 60.0f);
        const Image end = shoot("end");
        // This box reaches down to row 100, because the last lines of a page may sit lower than
        // its first ones.
        EXPECT_GT(brightPixels(end, 200, 100, 760, 440), 1500) << "scrolled to its end the page still shows text";
        Scene::setActive(nullptr);
    }
    // Later tests in the same process share these statics. The menu pointer in particular must not
    // outlive the scene its component belonged to.
    LanguageData::loadLanguageID = -1;
    LanguageData::defaultData.clear();
    StoryHintsMenu::hintsTranslated.clear();
    StoryHintsMenu::hintsMenu = nullptr;
}

// No frame is run here, so the values checked are those the prefab file itself gives, before any
// start-up code could change them.
TEST(StoryNotesPanel, TheShippedPanelCarriesEveryPictureTheNotesName) {
    prepareOnce();
    Scene scene;
    Scene::setActive(&scene);
    SceneObject& panel = Instantiate(*Assets::load<Prefab>("prefabs/menus/story_notes.json"), scene);
    // The prefab holds two components of the same type: the one on the child has its initializer
    // flag set and carries the notes text, the one on the root is the panel. Their picture lists
    // must have the same length, because the text is checked against the reader's count.
    auto* reader = panel.findChild("Notes file")->getComponent<StoryHintsMenu>();
    auto* menu = panel.getComponent<StoryHintsMenu>();
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(reader->initializer);
    EXPECT_FALSE(menu->initializer);
    EXPECT_TRUE(menu->enable);
    ASSERT_EQ(menu->images.size(), 13u);
    ASSERT_EQ(reader->images.size(), menu->images.size());
    for (const AssetRef<Texture>& picture : menu->images) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 480);
        EXPECT_EQ(picture->height(), 270);
    }
    // The parser is told how many pictures there are, 13 here, so that the notes can be checked
    // against that number. Adding or removing a picture means changing the count above as well.
    const auto notes =
        StoryNotesFile::parse(reader->storHintsTextData->bytes(), static_cast<int>(reader->images.size()));
    // The error is dereferenced in the streamed message, which gtest evaluates only when the check
    // fails, that is, when the parse was not ok.
    EXPECT_TRUE(notes.ok()) << StoryNotesFile::describe(*notes.error, "text/notes.txt");
    Scene::setActive(nullptr);
}

TEST(StoryNotesInGame, AnUnlockShowsTheButtonAndATapOnItOpensTheNotes) {
    prepareOnce();
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "menus";
    std::filesystem::create_directories(folder);
    Prefs::setFile(folder / "in_game_prefs.txt");
    Prefs::DeleteAll();
    StoryHintsMenu::obtainScore = 0;
    StoryHintsMenu::lastHint = 0;
    LanguageData::loadLanguageID = 0;
    Time::reset();
    Scene scene;
    Scene::setActive(&scene);
    ui::Canvas::setScreenSize(Vec2(1920.0f, 1080.0f));
    SceneObject& notes = Instantiate(*Assets::load<Prefab>("prefabs/menus/story_notes_game.json"), scene);
    FrameLoop loop(FrameHooks{});
    loop.runFrame(1.0f / 60.0f);
    auto* menu = notes.findChild("Panel")->getComponent<StoryHintsMenu>();
    SceneObject* button = notes.findChild("Alert/Open notes");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf()) << "no button before an unlock";
    // Neither call reaches the 100 points of a note alone; 60 + 45 = 105 does, so the score has to
    // add up across calls. The button is checked with no frame in between: AddScore itself must
    // show it.
    StoryHintsMenu::AddScore(60);
    StoryHintsMenu::AddScore(45);
    EXPECT_TRUE(button->activeSelf());
    for (int i = 0; i < 10; ++i) loop.runFrame(1.0f / 60.0f);
    EXPECT_GT(notes.findChild("Alert/Glow")->getComponent<ui::Image>()->color.a, 0.1f) << "the alert blinks";
    // The player taps the button in the upper right corner, beside the pause button.
    ui::EventSystem events;
    // Comes to pixel (1638, 978), counted from the lower left corner. Moving the button in the
    // prefab means changing these offsets too.
    const Vec2 at(1920.0f - 282.0f, 1080.0f - 102.0f);
    // A tap is a press and a release of the same pointer at the same place, handed over in two
    // separate calls.
    events.process(scene, ui::PointerInput{ui::PointerInput::Kind::Down, 0, at, true, Vec2(0.0f)});
    events.process(scene, ui::PointerInput{ui::PointerInput::Kind::Up, 0, at, true, Vec2(0.0f)});
    EXPECT_TRUE(menu->pause) << "the tap opened the notes";
    EXPECT_FALSE(notes.findChild("Alert")->activeSelf()) << "the in-game alert goes while the notes are open";
    for (int i = 0; i < 60; ++i) loop.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(menu->getComponent<ui::InputReceiver>()->enabled());
    EXPECT_EQ(menu->items.front()->getComponent<ui::Label>()->text, "0") << "the first note's page";
    Scene::setActive(nullptr);
    LanguageData::loadLanguageID = -1;
    StoryHintsMenu::hintsTranslated.clear();
    StoryHintsMenu::hintsMenu = nullptr;
}

TEST(StoryNotesInScenes, TheMainMenuAndTheLevelCarryTheNotesWithTheirButtons) {
    prepareOnce();
    // Each row holds object paths inside a scene file, so renaming or moving one of these objects
    // in the data has to be followed here.
    const struct {
        const char* scene;
        const char* menu;
        const char* button;
        const char* openedFrom;
        bool inGame;
    } cases[] = {
        {"scenes/menu.json", "MenuCanvas/StoryNotes/Story notes", "MenuCanvas/MainMenu/StoryNotesSlot/Notes",
         "MenuCanvas/MainMenu", false},
        {"scenes/level.json", "StoryNotes/Story notes/Panel", "InGameMenu/MenuCanv/StoryNotesSlot/Notes",
         "InGameMenu/MenuCanv", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::unique_ptr<Scene> scene = loadSceneFile(c.scene);
        SceneObject* menuObject = scene->find(c.menu);
        SceneObject* button = scene->find(c.button);
        ASSERT_NE(menuObject, nullptr);
        ASSERT_NE(button, nullptr);
        auto* menu = menuObject->getComponent<StoryHintsMenu>();
        ASSERT_NE(menu, nullptr);
        // The menu must point at the slot around the button and not at the button itself;
        // otherwise hiding it would leave the slot standing in the column.
        EXPECT_EQ(menu->menuBut.get(), button->parent()) << "the notes row shows and hides as a whole";
        ASSERT_TRUE(menu->mainMenuCaster);
        EXPECT_EQ(&menu->mainMenuCaster->object(), scene->find(c.openedFrom));
        // The click is wired in the scene file, with the method's name held as text. The compiler
        // cannot notice when the method is renamed, but this check does.
        const auto& calls = button->getComponent<ui::Button>()->onClick.calls;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].target.get(), menuObject);
        EXPECT_EQ(calls[0].operation, "GoToStoryHints");
        EXPECT_TRUE(calls[0].boolArgument) << "opened from the menu group";
        if (c.inGame) {
            EXPECT_EQ(&menu->gameInterfaceCaster->object(), scene->find("GameInterface"));
            ASSERT_TRUE(menu->storyNotesOpenBut);
            ASSERT_TRUE(menu->hintAlertImg);
        }
        // Cleared before the loaded scene is freed at the end of the pass.
        Scene::setActive(nullptr);
    }
}

// The notes row of the main menu shows only once a note is found; until then the
// rows under it close up, so no gap stands between Settings and Quit.
TEST(StoryNotesInScenes, TheMainMenuClosesUpWhereTheNotesRowIsHidden) {
    prepareOnce();
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "menus";
    std::filesystem::create_directories(folder);
    Prefs::setFile(folder / "column_prefs.txt");
    Prefs::DeleteAll();
    Prefs::SetInt(prefsKeys::firstTime, 1); // the setup is done: the menu stays
    StoryHintsMenu::obtainScore = 0;
    StoryHintsMenu::lastHint = 0;
    Time::reset();
    // Declared before the scene, so it is destroyed after it and is still there while the scene's
    // objects go.
    PhysicsWorld world;
    const std::unique_ptr<Scene> scene = loadSceneFile("scenes/menu.json");
    Scene::setActive(scene.get());
    ui::Canvas::setScreenSize(Vec2(1920.0f, 1080.0f));
    FrameLoop loop(FrameHooks{});
    loop.runFrame(1.0f / 60.0f);
    SceneObject* column = scene->find("MenuCanvas/MainMenu");
    ASSERT_NE(column, nullptr);
    // Returns a copy of the rectangle, so the places taken before the unlock stay as they were and
    // can be compared with those after it.
    const auto rowOf = [&](const char* name) {
        return column->findChild(name)->getComponent<ui::RectTransform>()->rect();
    };
    SceneObject* notesRow = column->findChild("StoryNotesSlot");
    ASSERT_NE(notesRow, nullptr);
    const ui::Rect settings = rowOf("Settings");
    // The hidden row still has a rectangle: it marks the place the row will take once shown, which
    // Quit occupies until then.
    const ui::Rect notesPlace = rowOf("StoryNotesSlot");
    EXPECT_FALSE(notesRow->activeSelf()) << "no note found yet";
    EXPECT_EQ(rowOf("Quit"), notesPlace) << "Quit takes the hidden row's place";
    EXPECT_GT(settings.min.y, notesPlace.max.y);

    StoryHintsMenu::AddScore(100); // a note's worth
    // The rows are only measured again after a frame, which gives the column the chance to lay
    // itself out with the new row.
    loop.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(notesRow->activeSelf()) << "a note found shows the row";
    EXPECT_EQ(rowOf("StoryNotesSlot"), notesPlace);
    EXPECT_LT(rowOf("Quit").max.y, notesPlace.min.y) << "Quit goes back under the notes";
    EXPECT_EQ(rowOf("Settings"), settings);
    Scene::setActive(nullptr);
    StoryHintsMenu::hintsTranslated.clear();
    StoryHintsMenu::hintsMenu = nullptr;
}

} // namespace
} // namespace deeper
