/*
 * Draws whole interface scenes with the OpenGL renderer in a hidden window, reads the pixels back,
 * saves them as PNG files and checks them. One test sets single letters in a row of cells and
 * compares the cells' ink; the other builds a full settings menu in two languages and checks its
 * brightness. In both, elements are placed on the fixture's canvas, UiDrawer turns the scene into
 * a draw list and render() returns the picture. The showcase reuses one scene, so it has to be
 * emptied between languages.
 */
#include "Pictures.h"
#include "UiFixture.h"

#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDrawer.h"

#include <cmath>
#include <filesystem>

namespace deeper::testing {
namespace {

std::filesystem::path outputFile(const std::string& name) {
    const auto dir = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "ui";
    // Does nothing when the directory is already there, so each test can call this without
    // preparation.
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Renders the scene's interface with the real renderer and reads it back.
class UiRenderTest : public UiFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp so that the fixture starts with the same 1280 x 720 as the
        // window below. The tests use fixed pixel positions that depend on the two agreeing.
        screen = Vec2(1280, 720);
        UiFixture::SetUp();
        // With highDpi off, one interface unit stays one pixel in the picture read back.
        window = std::make_unique<Window>(WindowSettings{.title = "ui",
                                                         .width = 1280,
                                                         .height = 720,
                                                         .resizable = false,
                                                         .highDpi = false,
                                                         .vsync = false,
                                                         .fullscreen = false,
                                                         .hidden = true});
        renderer = std::make_unique<GlRenderer>(*window);
    }
    void TearDown() override {
        // The renderer was made from the window, so it goes first, while the window still exists.
        renderer.reset();
        window.reset();
        UiFixture::TearDown();
    }
    deeper::Image render() {
        UiDrawList list;
        UiDrawer::draw(scene, list);
        renderer->beginFrame();
        renderer->drawUi(list);
        // Read after drawing and before endFrame, while the frame is still open.
        deeper::Image image = renderer->readPixels();
        renderer->endFrame();
        return image;
    }
    Label& label(const std::string& name, Vec2 min, Vec2 max, const std::string& text, float size,
                 SceneObject* parent = nullptr) {
        auto& l = element(name, min, max, parent).addComponent<Label>();
        l.text = text;
        l.fontSize = size;
        // Captions lie on top of buttons and other controls; as raycast targets they would catch
        // the pointer in place of the control beneath.
        l.raycastTarget = false;
        return l;
    }

    // Declared before the renderer, since members are destroyed in reverse order and the renderer
    // has to go before the window it draws to.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Ink of one cell as a row-major list of 0..255 values.
std::vector<int> cellInk(const deeper::Image& image, int x0, int y0, int size) {
    std::vector<int> ink;
    for (int y = y0; y < y0 + size; ++y) {
        // Red alone stands for brightness. Rounding maps 0 to 0, 0.5 to 128 and 1 to 255.
        for (int x = x0; x < x0 + size; ++x) ink.push_back(static_cast<int>(std::lround(image.pixel(x, y).r * 255.0f)));
    }
    return ink;
}

TEST_F(UiRenderTest, CyrillicTextRendersWithRealGlyphs) {
    const std::u32string letters = U"ЖЩЮЯФЁ";
    // The first six entries match `letters` one for one. Entries 6 and 7 are the replacement
    // character, written as its UTF-8 bytes, and a question mark: what a missing glyph might look
    // like. The checks below address them by these indices.
    const std::vector<std::string> utf8 = {"Ж", "Щ", "Ю", "Я", "Ф", "Ё", "\xEF\xBF\xBD", "?"};
    const int cell = 80;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Eight cells of 80 pixels side by side, so letter 2 covers x from 160 to 240 and the row
        // ends at 640.
        const float x = static_cast<float>(i) * cell;
        Label& l = label("Letter" + std::to_string(i), {x, 0}, {x + cell, static_cast<float>(cell)}, utf8[i], 56.0f);
        l.alignment = TextAnchor::MiddleCenter;
    }
    const deeper::Image image = render();
    image.writePng(outputFile("cyrillic_glyphs.png"));

    std::vector<std::vector<int>> cells;
    // Cells are cut out with the same coordinates that placed the labels, so cell i holds entry i.
    for (size_t i = 0; i < utf8.size(); ++i) cells.push_back(cellInk(image, static_cast<int>(i) * cell, 0, cell));
    const auto inked = [](const std::vector<int>& c) {
        return std::count_if(c.begin(), c.end(), [](int v) { return v > 128; });
    };
    const auto difference = [](const std::vector<int>& a, const std::vector<int>& b) {
        int d = 0;
        // Counts pixels, not amounts: one counts only if it differs by more than 96 of 255, so
        // slight differences in edge smoothing do not make two glyphs look distinct.
        for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]) > 96 ? 1 : 0;
        return d;
    };
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_GT(inked(cells[i]), 150) << utf8[i] << " leaves ink";
        // Neither the replacement glyph nor a question mark, nor any other letter.
        EXPECT_GT(difference(cells[i], cells[6]), 150) << utf8[i] << " is not the replacement glyph";
        EXPECT_GT(difference(cells[i], cells[7]), 150) << utf8[i] << " is not a question mark";
        // Taking only j below i compares each pair once, 15 pairs for six letters.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(difference(cells[i], cells[j]), 100) << utf8[i] << " vs " << utf8[j];
    }
    // Ж is as wide as it is symmetric: ink on both sides of its middle stroke.
    const auto& zhe = cells[0];
    int left = 0, right = 0;
    for (int y = 0; y < cell; ++y) {
        // The conditional picks which counter to add to, and the comparison adds 0 or 1. Columns 0
        // to 39 count as left, 40 to 79 as right.
        for (int x = 0; x < cell; ++x) (x < cell / 2 ? left : right) += zhe[static_cast<size_t>(y * cell + x)] > 128;
    }
    // The two halves may differ by a quarter, so a ratio from 0.75 to 1.25 passes.
    EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(right), 1.0f, 0.25f);
}

// The texts of one language version. Both constants below fill it by position, so a field added or
// moved here must be added or moved in each of them. The setting names also serve as the scene
// names of their controls.
struct ShowcaseTexts {
    std::string file, title, sensitivity, scale, antialiasing, language, noteHeading, noteBody;
    std::vector<std::string> aaOptions;
    std::string back, restart, resume, use, message;
};

const ShowcaseTexts kEnglish{
    "ui_panel_en.png",
    "SETTINGS",
    "Look sensitivity",
    "Render scale",
    "Anti-aliasing",
    "Language",
    "Note 3",
    "The lights on the lower levels fail one room at a time. Keep the lighter for the dark corridors, but "
    "remember: in the dark its flame is the brightest thing they can see.\n\nDon't run. They hear you running.",
    {"Off", "2x", "4x"},
    "Back",
    "Restart level",
    "Continue",
    "take",
    "Your inventory is full"};

// Besides naming the picture, this file name is what build() compares to decide which entry the
// language list shows as chosen.
const ShowcaseTexts kRussian{
    "ui_panel_ru.png",
    "НАСТРОЙКИ",
    "Чувствительность обзора",
    "Масштаб изображения",
    "Сглаживание",
    "Язык",
    "Записка 3",
    "Свет на нижних уровнях гаснет комната за комнатой. Береги зажигалку для тёмных коридоров, но помни: "
    "в темноте её пламя — самое яркое, что они могут увидеть.\n\nНе беги. Они слышат бег.",
    {"Выкл", "2x", "4x"},
    "Назад",
    "Перезапустить уровень",
    "Продолжить",
    "взять",
    "Инвентарь полон"};

// Shared text and accent colours: kBone for titles, values and button captions, kDim for the names
// of settings, kRust for the line under the title and the filled part of sliders.
const Color kBone{0.84f, 0.80f, 0.72f, 1.0f};
const Color kDim{0.52f, 0.50f, 0.47f, 1.0f};
const Color kRust{0.56f, 0.13f, 0.08f, 1.0f};

class Showcase : public UiRenderTest {
protected:
    // Fills the emptied scene with the in-game interface and the menu above it, then plays pointer
    // input so that the picture shows controls in use. The three pictures come first because the
    // helper methods below take frame_ and disc_ from the members.
    void build(const ShowcaseTexts& t) {
        frame_ = framePicture(32, 6);
        disc_ = discPicture(96);
        ring_ = discPicture(192, 10.0f);

        // The in-game interface under the menu: joystick, use button, message line.
        auto& backdrop = element("View", {0, 0}, {1280, 720}).addComponent<deeper::ui::Image>();
        // A 320 x 180 picture stretched four times each way over the whole screen.
        backdrop.setPicture(backdropPicture(320, 180));
        // It covers the full screen, so it must not take part in pointer hits.
        backdrop.raycastTarget = false;
        SceneObject& stick = element("MoveJoystick", {40, 40}, {240, 240});
        auto& ring = stick.addComponent<deeper::ui::Image>();
        ring.setPicture(ring_);
        ring.color = Color(0.75f, 0.72f, 0.68f, 0.35f);
        // Rectangles passed to element() are in canvas coordinates even for a child: the knob's 95
        // to 185 is centred on 140, as is the stick's 40 to 240.
        SceneObject& knob = element("Knob", {95, 95}, {185, 185}, &stick);
        auto& knobImage = knob.addComponent<deeper::ui::Image>();
        knobImage.setPicture(disc_);
        knobImage.color = Color(0.8f, 0.77f, 0.72f, 0.55f);
        auto& joystick = stick.addComponent<OnScreenJoystick>();
        joystick.handle = Ref<RectTransform>(knob.getComponent<RectTransform>());
        // Presses the middle of the stick and drags 50 right and 60 up, about 78 pixels and so
        // inside the ring's radius of 100, to show the stick pushed rather than at rest.
        PointerEventData finger;
        finger.pointerId = 0;
        finger.position = Vec2(140, 140);
        joystick.pointerDown(finger);
        finger.position = Vec2(190, 200);
        joystick.drag(finger);

        SceneObject& use = element("use butt", {90, 300}, {210, 420});
        auto& useImage = use.addComponent<deeper::ui::Image>();
        useImage.setPicture(ring_);
        useImage.color = Color(0.8f, 0.76f, 0.7f, 0.5f);
        Label& useText = label("Caption", {90, 300}, {210, 420}, t.use, 26.0f, &use);
        useText.alignment = TextAnchor::MiddleCenter;
        useText.color = Color(0.85f, 0.82f, 0.76f, 0.8f);

        Label& message = label("Message", {300, 655}, {1240, 705}, t.message, 30.0f);
        message.alignment = TextAnchor::MiddleCenter;
        message.color = Color(0.86f, 0.83f, 0.76f, 0.85f);

        // The menu canvas on top.
        SceneObject& menuCanvas = scene.create("Menu");
        auto& menu = menuCanvas.addComponent<Canvas>();
        menu.referenceResolution = screen;
        // Puts the menu above the fixture's canvas, which holds the joystick, the use button and
        // the message.
        menu.sortingOrder = 1;
        SceneObject& panel = element("Settings", {300, 40}, {1240, 640}, &menuCanvas);
        panel.addComponent<Panel>();
        panel.addComponent<InputReceiver>();
        auto& panelFrame = panel.addComponent<deeper::ui::Image>();
        sliced(panelFrame, Color(0.085f, 0.085f, 0.095f, 0.95f));

        Label& title = label("Title", {340, 565}, {1200, 620}, t.title, 40.0f, &panel);
        title.color = kBone;
        element("Rule", {340, 556}, {1200, 559}, &panel).addComponent<deeper::ui::Image>().color = kRust;

        slider(panel, t.sensitivity, 530, 0.62f, 0.0f, 1.0f);
        slider(panel, t.scale, 440, 0.8f, 0.5f, 1.0f);
        optionList(panel, t.antialiasing, 350, t.aaOptions, 2);
        // The language names are the same in both versions, each written in its own language, so
        // they are given here and only the chosen index changes: 1 for Russian, 0 for English.
        OptionList& language =
            optionList(panel, t.language, 250, {"English", "Русский", "Українська"}, t.file == kRussian.file ? 1 : 0);
        notes(panel, t);
        Button& resume = button(panel, "Continue", t.resume, 195);
        // Switched off so that the picture also shows a button in its disabled colours.
        resume.interactable = false;
        button(panel, "Restart", t.restart, 130);
        button(panel, "Back", t.back, 65);

        // Players at work: the mouse over "Back", a finger holding "Restart", the language list open.
        frame();
        // The points are chosen to hit: "Back" spans y from 65 to 117 and contains 90, "Restart"
        // spans 130 to 182 and contains 155. Moving the buttons means moving these too.
        move(PointerEventData::kMousePointerId, {1000, 90}, false);
        down(5, {1000, 155});
        const Rect list = RectTransform::screenRectOf(language.object());
        // A pointer id of its own, so that finger 5 stays down on "Restart" while this one opens
        // the list.
        tap(6, list.center());
        // Lets further frames pass so that the effects of the input can show before the picture is
        // taken.
        for (int i = 0; i < 20; ++i) frame();
    }

    void sliced(deeper::ui::Image& image, Color color) {
        image.setPicture(frame_);
        image.type = deeper::ui::Image::Type::Sliced;
        // Must equal the rim width given to framePicture(32, 6). The corners then keep their size
        // while the middle stretches to any panel or button.
        image.border = Vec4(6.0f);
        image.color = color;
    }

    // Lays out one slider downwards from `top`. For 530 the caption takes 500 to 530, the track
    // 468 to 490 and the handle 465 to 493, a little taller than the track.
    void slider(SceneObject& panel, const std::string& caption, float top, float value, float lo, float hi) {
        Label& name = label(caption + " label", {340, top - 30}, {690, top}, caption, 22.0f, &panel);
        name.color = kDim;
        SceneObject& o = element(caption, {340, top - 62}, {760, top - 40}, &panel);
        auto& track = o.addComponent<deeper::ui::Image>();
        sliced(track, Color(0.035f, 0.035f, 0.04f, 1.0f));
        SceneObject& fillArea = element("Fill Area", {346, top - 56}, {754, top - 46}, &o);
        SceneObject& fill = element("Fill", {346, top - 56}, {754, top - 46}, &fillArea);
        // Anchored to all of the fill area with no offsets, the fill takes its size from its
        // parent instead of the rectangle it was created with.
        fill.getComponent<RectTransform>()->setAnchors(Vec2(0.0f), Vec2(1.0f));
        fill.getComponent<RectTransform>()->setOffsets(Vec2(0.0f), Vec2(0.0f));
        fill.addComponent<deeper::ui::Image>().color = kRust;
        SceneObject& handleArea = element("Handle Area", {346, top - 62}, {754, top - 40}, &o);
        SceneObject& handle = element("Handle", {334, top - 65}, {358, top - 37}, &handleArea);
        auto& knob = handle.addComponent<deeper::ui::Image>();
        knob.setPicture(disc_);
        knob.color = kBone;
        auto& s = o.addComponent<Slider>();
        s.minValue = lo;
        s.maxValue = hi;
        s.fillRect = Ref<RectTransform>(fill.getComponent<RectTransform>());
        s.handleRect = Ref<RectTransform>(handle.getComponent<RectTransform>());
        s.targetGraphic = Ref<Graphic>(knob);
        // Comes after the limits and the references, so they are in place when the value arrives.
        // The render scale of 0.8 between 0.5 and 1.0 lies 60% along the track.
        s.setValue(value);
        Label& shown = label(caption + " value", {690, top - 30}, {760, top},
                             std::to_string(std::lround(s.value() * 100)) + "%", 22.0f, &panel);
        shown.alignment = TextAnchor::UpperRight;
        shown.color = kBone;
    }

    // Lays out a caption with a closed list beneath it and returns the list, which lets build()
    // find its rectangle and tap it open.
    OptionList& optionList(SceneObject& panel, const std::string& caption, float top, std::vector<std::string> options,
                           int value) {
        Label& name = label(caption + " label", {340, top - 30}, {760, top}, caption, 22.0f, &panel);
        name.color = kDim;
        SceneObject& o = element(caption, {340, top - 80}, {760, top - 38}, &panel);
        sliced(o.addComponent<deeper::ui::Image>(), Color(0.14f, 0.14f, 0.15f, 1.0f));
        // Starts blank; the list receives this label as its captionText below.
        Label& shown = label("Caption", {358, top - 80}, {720, top - 38}, "", 22.0f, &o);
        shown.alignment = TextAnchor::MiddleLeft;
        shown.color = kBone;
        Label& arrow = label("Arrow", {720, top - 80}, {748, top - 38}, "▼", 16.0f, &o);
        arrow.alignment = TextAnchor::MiddleCenter;
        arrow.color = kDim;
        auto& list = o.addComponent<OptionList>();
        list.options = std::move(options);
        list.captionText = Ref<Label>(shown);
        list.itemHeight = 44.0f;
        list.itemFontSize = 22.0f;
        // Set last, when the options and the caption label are already in place. `value` is an
        // index into the options, so 2 selects "4x" for anti-aliasing.
        list.setValueWithoutNotify(value);
        return list;
    }

    Button& button(SceneObject& panel, const std::string& name, const std::string& text, float bottom) {
        SceneObject& o = element(name, {800, bottom}, {1200, bottom + 52}, &panel);
        // White, so that the button's state colours come through unchanged when they tint the
        // frame.
        sliced(o.addComponent<deeper::ui::Image>(), Colors::white);
        auto& b = o.addComponent<Button>();
        b.colors.normalColor = Color(0.15f, 0.15f, 0.16f, 1.0f);
        b.colors.highlightedColor = Color(0.23f, 0.22f, 0.21f, 1.0f);
        b.colors.pressedColor = Color(0.42f, 0.11f, 0.07f, 1.0f);
        b.colors.selectedColor = b.colors.highlightedColor;
        b.colors.disabledColor = Color(0.09f, 0.09f, 0.1f, 0.7f);
        Label& caption = label("Text", {800, bottom}, {1200, bottom + 52}, text, 24.0f, &o);
        caption.alignment = TextAnchor::MiddleCenter;
        // Tests the element's name, which is the same in both languages, not the translated text.
        // The duller caption goes with the button that build() disables.
        caption.color = name == "Continue" ? Color(0.36f, 0.35f, 0.33f, 1.0f) : kBone;
        return b;
    }

    void notes(SceneObject& panel, const ShowcaseTexts& t) {
        SceneObject& window = element("Notes", {800, 270}, {1200, 540}, &panel);
        sliced(window.addComponent<deeper::ui::Image>(), Color(0.05f, 0.05f, 0.055f, 1.0f));
        SceneObject& viewport = element("Viewport", {812, 282}, {1188, 528}, &window);
        viewport.addComponent<RectMask>();
        // Made without element() because it needs its own anchors, set just below, rather than a
        // fixed rectangle.
        SceneObject& content = scene.create("Content", &viewport);
        auto& rt = content.addComponent<RectTransform>();
        // Anchored along the viewport's top edge, the content spans its width and hangs 420 down.
        // The viewport is 246 high, from 282 to 528, which leaves 174 to scroll.
        rt.setAnchors(Vec2(0, 1), Vec2(1, 1));
        rt.setOffsets(Vec2(0, -420), Vec2(0, 0));
        auto& scroll = window.addComponent<ScrollView>();
        scroll.content = Ref<RectTransform>(rt);
        scroll.viewport = Ref<RectTransform>(viewport.getComponent<RectTransform>());
        auto& page = element("Page", {820, 438}, {892, 528}, &content).addComponent<deeper::ui::Image>();
        // Made at exactly the size of its rectangle, 72 x 90, so that it is drawn without
        // stretching.
        page.setPicture(documentPicture(72, 90));
        page.color = Color(0.8f, 0.76f, 0.68f, 1.0f);
        Label& heading = label("Heading", {906, 490}, {1180, 524}, t.noteHeading, 26.0f, &content);
        heading.color = kBone;
        Label& body = label("Body", {820, 100}, {1180, 428}, t.noteBody, 19.0f, &content);
        body.color = Color(0.72f, 0.69f, 0.63f, 1.0f);
        body.lineSpacing = 1.05f;
    }

    // Shared by all the images that use them; each build() makes new ones.
    std::shared_ptr<Texture> frame_, disc_, ring_;
};

// Every element kind of the toolkit in one menu over the in-game interface,
// written for a person to look at; the checks keep it from going blank.
TEST_F(Showcase, PanelWithEveryElementInEnglishAndRussian) {
    for (const ShowcaseTexts* t : {&kEnglish, &kRussian}) {
        // Walks a copy, because destroying a root changes the scene's own list. The fixture's
        // canvas stays and is emptied separately below; the menu canvas goes here with all its
        // contents.
        for (SceneObject* root : std::vector<SceneObject*>(scene.roots())) {
            if (root != canvasObject) scene.destroyImmediate(*root);
        }
        const auto& children = canvasObject->transform().children();
        // Copied for the same reason: `children` refers to the live list, which shrinks with each
        // object destroyed.
        for (Transform* child : std::vector<Transform*>(children.begin(), children.end())) {
            scene.destroyImmediate(child->object());
        }
        // build() leaves finger 5 pressed on a button that is now destroyed, so the pointer state
        // has to be cleared before the next language.
        events.reset();
        build(*t);
        const deeper::Image image = render();
        image.writePng(outputFile(t->file));
        // The panel is dark, its title is bright, and the open list covers its part of the panel.
        EXPECT_LT(image.meanBrightness(300, 40, 1240, 640), 0.25f) << t->file;
        // The second region lies under the language control, whose lower edge is at 170, and left
        // of the buttons that start at 800: the place where the open list hangs.
        EXPECT_GT(image.meanBrightness(340, 570, 600, 610), image.meanBrightness(700, 100, 780, 140)) << t->file;
        ASSERT_NE(OptionList::openList(), nullptr);
        // The open list is reached through a static function and so outlasts one pass of the loop.
        // It is closed here, before the next pass destroys the objects it belongs to.
        OptionList::openList()->close();
    }
}

} // namespace
} // namespace deeper::testing
