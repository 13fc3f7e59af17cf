// Every text a player can read fits its rectangle, stays on the screen, does not run into
// another text, and is translated: every scene in every language, on a desktop's and a
// phone's screens, with the texts the game fills in at run time at their longest.
#include "GameFlowFixture.h"

#include "controls/Captions.h"
#include "level/mapGenerator.h"
#include "menus/SceneLoader.h"
#include "menus/StoryHintsMenu.h"
#include "menus/deadMenu.h"
#include "menus/firsTimeMenu.h"
#include "objects/useButton.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Utf8.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiDrawer.h"
#include "platform/ui/UiTree.h"
#include "settings/InsructionsTranslator.h"
#include "settings/LanguageData.h"
#include "settings/TextIdentificator.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace deeper::test {
namespace {

// Indexed by language number. The names also become part of the test names, so they may hold only
// letters, digits and underscores.
const char* const kLanguageNames[] = {"English", "Russian", "Ukrainian"};

// The name is more than a label: it is compared with DEEPER_TEXT_SHOTS and ends the picture's file
// name, so it has to agree with the size beside it.
struct ScreenCase {
    const char* name;
    IVec2 size;
};
// A desktop window, a 16:9 phone and a tall 20:9 phone, all held sideways.
constexpr ScreenCase kScreens[] = {{"1280x720", {1280, 720}}, {"1920x1080", {1920, 1080}}, {"2400x1080", {2400, 1080}}};

// The id of a general text the tables must carry.
constexpr int32_t kScoreText = 7;
// Shown with a number after it; the check uses the two-digit "99".
constexpr int32_t kLevelText = 24;
constexpr int32_t kKilledByText = 63;
// The two ids bound a range with both ends included. A new monster name must follow directly on
// the last one, or the death screen check will not see it.
constexpr int32_t kFirstMonsterName = 64;
constexpr int32_t kLastMonsterName = 65;
constexpr int32_t kUseCaptions[] = {43, 44, 45, 46, 47, 48};
// The busy interface shows the second entry, id 6, as its longest message, so the order matters
// here.
constexpr int32_t kMessages[] = {5, 6, 49};
constexpr int32_t kSounds[] = {54, 55, 56, 57, 58};
// These ids belong to the loading table, read through loading(), and not to the general one. Id 5
// here is a hint, while id 5 in kMessages is a different text.
constexpr int32_t kLoadingReady = 1;
constexpr int32_t kLoadingGoingOn = 2;
constexpr int32_t kFirstHint = 3;
// The range includes both ends: 3 to 17 makes 15 hints. A hint added past 17 goes unchecked until
// this number grows.
constexpr int32_t kLastHint = 17;

// Climbs from the object to its root and puts each parent's name in front, giving the same form of
// path that tap() and find() take, such as MenuCanvas/MainMenu/Play.
std::string pathOf(const SceneObject& object) {
    std::string path = object.name;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

// The test for a missing translation: Russian and Ukrainian letters are stored as UTF-8 bytes
// outside the ASCII range, so they never match, and a Latin letter in such a text means English
// was left in.
bool hasLatinLetters(const std::string& text) {
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
    return false;
}

// The game's name, the pause sign, a key's name and the anti-aliasing factors read the same in
// every language.
bool sameInEveryLanguage(const std::string& text) {
    if (text == "DEEPER" || text == "II") return true;
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') return true;
    if (text.size() >= 2 && text.back() == 'x') {
        // The first character that is not a digit must be the closing x itself. For "16x" that is
        // index 2, equal to size 3 - 1, so it passes; "4 x" finds the space at index 1 instead of
        // 2 and does not.
        return text.find_first_not_of("0123456789") == text.size() - 1;
    }
    return false;
}

bool overlaps(const ui::Rect& a, const ui::Rect& b, float slack) {
    // The rectangles must share more than the slack in both directions, so neighbours that touch
    // or differ by rounding do not count. With a slack of 1, one ending at 100 and one starting at
    // 99.5 are apart, since 99.5 is not below 99.
    return a.min.x < b.max.x - slack && b.min.x < a.max.x - slack && a.min.y < b.max.y - slack &&
           b.min.y < a.max.y - slack;
}

bool isAncestor(const SceneObject& ancestor, const SceneObject& object) {
    // Starts at the parent, so an object does not count as its own ancestor.
    for (const SceneObject* o = object.parent(); o; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

// The part of a rectangle inside a mask's clip, if it has one (empty when outside).
ui::Rect clipped(const ui::Rect& r, const std::optional<ui::Rect>& clip) {
    if (!clip) return r;
    ui::Rect out{glm::max(r.min, clip->min), glm::min(r.max, clip->max)};
    // Without this a rectangle wholly outside the clip would come out inside out. One from 0 to 10
    // clipped to 20 to 30 gives min 20 and max 10; the max is raised to 20 and the width becomes
    // 0, which callers read as not visible.
    out.max = glm::max(out.max, out.min);
    return out;
}

// Hidden under an opaque panel drawn after it.
bool coveredLater(const std::vector<ui::UiTree::Entry>& entries, size_t index, const ui::Rect& ink) {
    // The entries stand in drawing order, so only those after the text can lie over it. One image
    // has to hide the whole text by itself; two that cover half each are not recognised.
    for (size_t k = index + 1; k < entries.size(); ++k) {
        const auto* image = dynamic_cast<const ui::Image*>(entries[k].graphic);
        // Below 90 % opacity the text would still show through, so such a panel does not hide it.
        if (!image || image->drawColor().a < 0.9f) continue;
        const ui::Rect r = clipped(entries[k].screenRect, entries[k].clip);
        if (r.min.x <= ink.min.x && r.min.y <= ink.min.y && r.max.x >= ink.max.x && r.max.y >= ink.max.y) return true;
    }
    return false;
}

// Table 0 holds the general texts and table 1 those of the loading screen. checkLabel counts on an
// exception for an id that has no text.
std::string general(int32_t id) { return LanguageData::GetTranslationById(id, 0); }
std::string loading(int32_t id) { return LanguageData::GetTranslationById(id, 1); }

// A label is under a mask or a scroll view: its content moves, and the mask clips it on purpose.
bool scrolls(const SceneObject& object) {
    // Begins with the object itself, unlike isAncestor, because the mask may sit on the same
    // object as the label.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (o->getComponent<ui::RectMask>() || o->getComponent<ui::ScrollView>()) return true;
    }
    return false;
}

// Where the drawn letters of a laid-out text lie inside the label's rectangle, in canvas units:
// from the top of the first line's ascent to the bottom of the last line's descent.
ui::Rect inkOf(const ui::TextLayout& layout, const ui::Rect& box, ui::TextAnchor alignment) {
    // Half of the spacing a line has beyond its letters. The descent is negative: a line height of
    // 40 with ascent 26 and descent -6 leaves 40 - 32 = 8, so 4 units lie above the letters.
    const float lead = (layout.lineHeight - (layout.ascent - layout.descent)) * 0.5f;
    // The last line counts with its letters alone and not with the full line height. With the
    // numbers above, three lines are 2 x 40 + 32 = 112 units high.
    const float height = layout.lines.empty() ? 0.0f
                                              : static_cast<float>(layout.lines.size() - 1) * layout.lineHeight +
                                                    layout.ascent - layout.descent;
    // The anchors are numbered row by row from the upper left, three to a row: 4 is the centre
    // (column 1, row 1) and 5 the right end of the middle row. Reordering the enum would break
    // this quietly.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = box.max.y;
    if (row == 1) top = box.center().y + layout.height() * 0.5f;
    if (row == 2) top = box.min.y + layout.height();
    // The whole block is placed first, with y growing upwards, and the empty strip above the first
    // line's letters is taken off afterwards, the same for all three rows.
    top -= lead;
    const float width = layout.width();
    float left = box.min.x;
    if (column == 1) left = box.center().x - width * 0.5f;
    if (column == 2) left = box.max.x - width;
    return ui::Rect{{left, top - height}, {left + width, top}};
}

// A word cut between two lines: lines only break at spaces unless a word is wider than the box.
bool breaksAWord(const ui::TextLayout& layout) {
    // A line's end is the index of the first character after it. If "elevator" breaks behind
    // "elev", the character there is "a", neither space nor line break, and so the word is cut.
    // The last line ends at the text's size and is passed over, as is an empty line.
    for (const ui::TextLayout::Line& line : layout.lines) {
        if (line.end < layout.chars.size() && layout.chars[line.end] != U' ' && layout.chars[line.end] != U'\n' &&
            line.end > line.begin) {
            return true;
        }
    }
    return false;
}

// With DEEPER_TEXT_SHOTS set to one of the screens ("2400x1080"), every screen of the game the
// check visits is also drawn at that size into the test output folder, for a person to look at.
// One size a run: the font atlases belong to the drawing context that made them.
class Shots {
public:
    // With the variable unset nothing is ever taken, so a normal run opens no window here.
    static bool wanted(const char* screen) {
        const char* size = std::getenv("DEEPER_TEXT_SHOTS");
        return size && std::string(size) == screen;
    }
    static void take(Scene& scene, IVec2 size, const std::string& name) {
        // The window and renderer are made at the first picture and kept for the rest of the
        // process. The size of later calls is ignored, which holds together because wanted() lets
        // only one screen size through in a run.
        static std::unique_ptr<Shots> shots;
        if (!shots) shots = std::make_unique<Shots>(size);
        shots->renderer_.setPipeline(Assets::load<RenderPipelineSettings>("settings/pipeline.json"));
        shots->renderer_.beginFrame();
        shots->renderer_.render(scene);
        UiDrawList list;
        ui::UiDrawer::draw(scene, list);
        shots->renderer_.drawUi(list);
        // The pixels are read after the interface is drawn and before the frame ends, so the
        // picture holds both layers.
        Image picture = shots->renderer_.readPixels();
        shots->renderer_.endFrame();
        const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "menus" / "text_fit";
        std::filesystem::create_directories(folder);
        picture.writePng(folder / (name + ".png"));
    }
    explicit Shots(IVec2 size)
        : window_(WindowSettings{.title = "text shots",
                                 .width = size.x,
                                 .height = size.y,
                                 .resizable = false,
                                 .highDpi = false,
                                 .vsync = false,
                                 .fullscreen = false,
                                 .hidden = true}),
          renderer_(window_) {}

private:
    // The renderer is built on the window, so the window must be declared first: members are made
    // in this order and destroyed in the reverse one.
    Window window_;
    GlRenderer renderer_;
};

// Works on a copy, so the label's own text keeps its line breaks while the report stays at one
// line for each fault.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = '|';
    }
    return text;
}

// Gathers faults instead of stopping at the first, so a single run lists every misfit found.
// checkScene tries each label with the texts it may get, shown or hidden; checkShown looks at what
// is drawn at one moment. Both set screen_ before checking, because fault() builds its message
// from it along with the scene and language.
class TextFit : public GameFlowTest {
protected:
    static constexpr float kSlack = 0.5f;        // canvas units: rounding, not a margin
    static constexpr float kEdgeMargin = 0.015f; // of the screen's height, kept clear all round

    void openScene(int scene, int language) {
        // The preferences are written before the game starts, since they steer its start. The
        // setup scene, number 4, needs the mark of a first run; the others need it gone, or the
        // menu would not stay.
        Prefs::SetInt("firstTime", scene == 4 ? -1 : 1);
        Prefs::SetInt("choosenLanguageId", language);
        Prefs::SetInt("hintNum", 3); // the notes row shows once a note is found
        // A fixed seed gives the level scene the same layout in each run, so a fault can be found
        // again.
        Random::initState(5);
        if (scene == 1) SceneLoader::CurrentSceneId = 0;
        startIn(scene);
        frames(3);
        language_ = language;
        scene_ = scene;
    }

    // The texts the game's code puts into labels, at their longest or every one of them.
    std::map<const ui::Label*, std::vector<std::string>> filledInAtRunTime(Scene& scene) {
        // Maps a label to the texts code may write into it. A label missing here is checked with
        // the text it holds in the scene. New code that fills a label at run time needs an entry
        // here, or its longest text is never measured.
        std::map<const ui::Label*, std::vector<std::string>> texts;
        for (SceneObject* root : scene.roots()) {
            for (deadMenu* m : root->getComponentsInChildren<deadMenu>(true)) {
                if (m->ScoreDisp) texts[m->ScoreDisp.get()] = {deadMenu::texts[0] + "99999"};
                // The deepest levels hold about 1,800 documents.
                if (m->DocumentsDisp) texts[m->DocumentsDisp.get()] = {deadMenu::texts[1] + "1780/1780"};
                if (m->playTimeDisp) {
                    // 35999.5 seconds is 9 hours, 59 minutes and 59.5 seconds, just short of ten
                    // hours, so the hours stay at one digit while the minutes and seconds are at
                    // their largest.
                    texts[m->playTimeDisp.get()] = {deadMenu::texts[2] +
                                                    deadMenu::formatPlayTime(35999.5f, m->timeUnits)};
                }
                if (m->CauseOfDeathDisp) {
                    auto& causes = texts[m->CauseOfDeathDisp.get()];
                    for (int32_t name = kFirstMonsterName; name <= kLastMonsterName; ++name) {
                        // The sentence is joined from the opening words and a name, so each
                        // monster gives a text of its own to measure.
                        causes.push_back(general(kKilledByText) + general(name));
                    }
                }
            }
            for (SceneLoader* loader : root->getComponentsInChildren<SceneLoader>(true)) {
                if (loader->infoText) {
                    auto& hints = texts[loader->infoText.get()];
                    for (int32_t hint = kFirstHint; hint <= kLastHint; ++hint) {
                        // The hint stands under a heading with an empty line between, and the
                        // height has to fit all of it, not just the hint.
                        hints.push_back(loading(0) + "\n\n" + loading(hint));
                    }
                }
                if (loader->loadingText) {
                    // The same label passes through three states: progress with a number behind
                    // it, ready, and still loading. Any of them may be the widest, depending on
                    // the language.
                    texts[loader->loadingText.get()] = {general(loader->loadingTextId) + " 0.9", loading(kLoadingReady),
                                                        loading(kLoadingGoingOn)};
                }
            }
            for (useButton* b : root->getComponentsInChildren<useButton>(true)) {
                if (b->text) {
                    auto& captions = texts[b->text.get()];
                    for (int32_t id : kUseCaptions) captions.push_back(general(id));
                }
                if (b->messageText) {
                    auto& messages = texts[b->messageText.get()];
                    for (int32_t id : kMessages) messages.push_back(general(id));
                    messages.push_back(general(kLevelText) + "99");
                    messages.push_back(general(kScoreText) + "99999 + 5");
                }
            }
            for (Captions* c : root->getComponentsInChildren<Captions>(true)) {
                if (!c->text) continue;
                auto& lines = texts[c->text.get()];
                for (int32_t sound : kSounds) {
                    // Each sound is joined with each direction: 5 x 4 = 20 lines.
                    for (Captions::Side side :
                         {Captions::Side::Ahead, Captions::Side::Behind, Captions::Side::Left, Captions::Side::Right}) {
                        lines.push_back(Captions::line(sound, side));
                    }
                }
            }
            for (InsructionsTranslator* t : root->getComponentsInChildren<InsructionsTranslator>(true)) {
                const auto section = InsructionsTranslator::sectionFor(t->instructions->text(), language_, "");
                if (t->heading) texts[t->heading.get()] = {section.heading};
                if (t->mainText) texts[t->mainText.get()] = {section.body};
            }
            // The language page shows its prompt in whichever language is picked.
            for (firsTimeMenu* f : root->getComponentsInChildren<firsTimeMenu>(true)) {
                if (f->chsLng) texts[f->chsLng.get()] = f->chsLngText;
                if (f->OkBut) texts[f->OkBut.get()] = f->OkButText;
                // Noted here as a side effect, so this method must run before checkLabel, which
                // leaves these two labels out of the translation check. The set is replaced and
                // not added to, so it holds the labels of one menu.
                everyLanguage_ = {f->chsLng.get(), f->OkBut.get()};
            }
        }
        return texts;
    }

    void fault(const SceneObject& object, const std::string& what, const std::string& text) {
        std::ostringstream out;
        out << "scene " << scene_ << ", " << screen_ << ", " << kLanguageNames[language_] << ": " << pathOf(object)
            << ": " << what << ": \"" << oneLine(text) << "\"";
        // Stored and not reported yet; expectNoFaults prints the whole list at the end.
        faults_.push_back(out.str());
    }

    void checkText(const ui::Label& label, const std::string& text) {
        const SceneObject& object = label.object();
        const ui::Rect box = ui::RectTransform::rectOf(object);
        // The layout is made from the label's own text, so the caller must have put the text in
        // already; the parameter is used only in the messages. The box's width is the width at
        // which the lines wrap.
        const ui::TextLayout& layout = label.layout(box.width());
        const ui::Rect ink = inkOf(layout, box, label.alignment);
        std::ostringstream size;
        size << " (" << std::lround(ink.width()) << " x " << std::lround(ink.height()) << " in "
             << std::lround(box.width()) << " x " << std::lround(box.height()) << ")";
        // The checks do not exclude each other: one text can be too wide, too tall and off the
        // screen, and gives a line for each.
        if (layout.width() > box.width() + kSlack) fault(object, "wider than its box" + size.str(), text);
        if (ink.height() > box.height() + kSlack) fault(object, "taller than its box" + size.str(), text);
        if (label.wrap && breaksAWord(layout)) fault(object, "a word is cut between lines" + size.str(), text);
        // The content of a scroll view may rightly lie beyond the screen until it is scrolled, so
        // only its size is checked, not its place.
        if (!scrolls(object)) {
            const ui::Canvas* canvas = ui::RectTransform::rootCanvasOf(object);
            const Vec2 screen = canvas ? canvas->canvasSize() : Vec2(0.0f);
            // Rounded corners and a hand's grip take the very edge of a phone's screen.
            const float edge = screen.y * kEdgeMargin;
            // The margin is taken from the height on all four sides: on a canvas 1080 units high
            // it is 16.2 units. A label without a canvas has no screen to compare with and is
            // passed over.
            if (canvas &&
                (ink.min.x < edge || ink.min.y < edge || ink.max.x > screen.x - edge || ink.max.y > screen.y - edge)) {
                std::ostringstream where;
                where << "runs off the screen or into its edge (" << std::lround(ink.min.x) << ", "
                      << std::lround(ink.min.y) << " to " << std::lround(ink.max.x) << ", " << std::lround(ink.max.y)
                      << " on " << std::lround(screen.x) << " x " << std::lround(screen.y) << ")";
                fault(object, where.str(), text);
            }
        }
    }

    // The rows of an open option list: its caption's font, between insets of 2 + 16 units.
    void checkOptions(const ui::OptionList& list) {
        const ui::Label* caption = list.captionText.get();
        const ui::Font& font = caption ? caption->resolvedFont() : *ui::Font::defaultFont();
        // The list's own size comes first, then the caption's, then 32 when the list has no
        // caption.
        const float size = list.itemFontSize > 0.0f ? list.itemFontSize : (caption ? caption->fontSize : 32.0f);
        const ui::Rect box = ui::RectTransform::rectOf(list.object());
        // The insets take 2 x 18 = 36 units, so a box 300 wide leaves 264 for the option.
        const float room = box.width() - 2.0f * (2.0f + 16.0f);
        for (const std::string& option : list.options) {
            // No wrap width is given, because an option has to fit its row on a single line.
            const ui::TextLayout layout = ui::TextLayout::build(font, decodeUtf8(option), size);
            const float ink = layout.ascent - layout.descent;
            std::ostringstream sizes;
            sizes << " (" << std::lround(layout.width()) << " x " << std::lround(ink) << " in " << std::lround(room)
                  << " x " << std::lround(list.itemHeight - 4.0f) << ")";
            // A row gives 4 units of its height away, so the letters are measured against
            // itemHeight - 4.
            if (layout.width() > room + kSlack || ink > list.itemHeight - 4.0f + kSlack) {
                fault(list.object(), "an option does not fit its row" + sizes.str(), option);
            }
            if (firstScreen() && language_ != 0 && hasLatinLetters(option) && !sameInEveryLanguage(option) &&
                !everyLanguageLists(list)) {
                fault(list.object(), "an option is not translated", option);
            }
        }
    }

    // Every page of every note the player can read, block by block as the panel builds it: a
    // block takes the height it needs, so only its width can fail.
    void checkNotes(StoryHintsMenu& menu) {
        // Borrows the panel's template label, so that font, size and width are the ones the page
        // really uses. Its text is saved and put back, as the scene goes on being used after the
        // check.
        ui::Label* block = menu.textTemplate.get();
        if (!block) return;
        const std::string kept = block->text;
        for (const storyHint& note : StoryHintsMenu::hintsTranslated) {
            size_t from = 0;
            while (from < note.text.size()) {
                // Cuts the note at its pictures in braces. "One {2} two" has the brace at index 4,
                // which gives the block "One "; reading goes on at index 7, behind the closing
                // brace, and gives " two".
                const size_t picture = note.text.find('{', from);
                const size_t to = picture == std::string::npos ? note.text.size() : picture;
                std::string text = note.text.substr(from, to - from);
                // Spaces and line breaks around a picture are trimmed, leaving "One" and "two". A
                // stretch of blanks alone becomes empty and is skipped, as no block is needed
                // between two pictures in a row.
                text.erase(0, text.find_first_not_of(" \n"));
                text.erase(text.find_last_not_of(" \n") + 1);
                if (!text.empty()) {
                    block->text = text;
                    const ui::Rect box = ui::RectTransform::rectOf(block->object());
                    const ui::TextLayout& layout = block->layout(box.width());
                    if (layout.width() > box.width() + kSlack || breaksAWord(layout)) {
                        fault(block->object(), "a word of note " + std::to_string(note.id) + " does not fit", text);
                    }
                }
                from = picture == std::string::npos ? note.text.size() : note.text.find('}', picture) + 1;
            }
        }
        block->text = kept;
    }

    // The language list names every language in its own tongue.
    bool everyLanguageLists(const ui::OptionList& list) const {
        // Recognised by its contents: three options, the first of them "English". A fourth
        // language makes this false, and the names in other tongues would then be reported as
        // untranslated.
        return list.options.size() == 3 && list.options[0] == "English";
    }

    // Every label of the active scene, shown or not yet, with each text it can show.
    void checkScene() {
        Scene& scene = *SceneManager::activeScene();
        // Built once, since the texts do not depend on the screen; only their fit does.
        const auto runTime = filledInAtRunTime(scene);
        for (const ScreenCase& s : kScreens) {
            // The size must be set before any rectangle is asked for, as canvas sizes and boxes
            // follow from it.
            ui::Canvas::setScreenSize(Vec2(s.size));
            screen_ = s.name;
            for (SceneObject* root : scene.roots()) {
                for (ui::Label* label : root->getComponentsInChildren<ui::Label>(true)) {
                    checkLabel(*label, runTime);
                }
                for (ui::OptionList* list : root->getComponentsInChildren<ui::OptionList>(true)) checkOptions(*list);
                for (StoryHintsMenu* menu : root->getComponentsInChildren<StoryHintsMenu>(true)) checkNotes(*menu);
            }
        }
    }

    void checkLabel(ui::Label& label, const std::map<const ui::Label*, std::vector<std::string>>& runTime) {
        // A text id wins over the run-time list, and that list over the text in the scene, so each
        // label is measured by one source only.
        std::vector<std::string> texts;
        const bool checkTranslation = firstScreen();
        if (auto* id = label.object().getComponent<TextIdentificator>()) {
            try {
                texts.push_back(general(id->idOfText));
            } catch (const std::exception&) {
                // An id without a text is a fault in itself. It is reported on the first screen
                // only, and the label is then left, as there is nothing to measure.
                if (checkTranslation)
                    fault(label.object(), "text id " + std::to_string(id->idOfText) + " has no text", "");
                return;
            }
        } else if (auto it = runTime.find(&label); it != runTime.end()) {
            texts = it->second;
        } else {
            texts.push_back(label.text);
        }
        // Each text is put into the label in turn for the layout to work on. The old one comes
        // back at the end, because visitScreens goes on with this same scene.
        const std::string kept = label.text;
        for (const std::string& text : texts) {
            if (text.empty()) continue;
            // The language page's captions are every language's own; the rest speak the player's.
            if (checkTranslation && language_ != 0 && hasLatinLetters(text) && !sameInEveryLanguage(text) &&
                !everyLanguage_.count(&label)) {
                fault(label.object(), "not translated", text);
            }
            label.text = text;
            checkText(label, text);
        }
        label.text = kept;
    }

    // A missing translation does not depend on the screen size, so checking it on one of the three
    // screens avoids the same fault being listed three times.
    bool firstScreen() const { return screen_ == kScreens[0].name; }

    // Two texts drawn now whose letters run into each other, on every screen.
    void checkShown(const std::string& state) {
        Scene& scene = *SceneManager::activeScene();
        for (const ScreenCase& s : kScreens) {
            ui::Canvas::setScreenSize(Vec2(s.size));
            screen_ = s.name;
            struct Drawn {
                const ui::Label* label;
                ui::Rect ink; // screen pixels
            };
            std::vector<Drawn> drawn;
            struct Picture {
                const SceneObject* owner;
                ui::Rect rect; // screen pixels
            };
            std::vector<Picture> pictures;
            // Taken anew for each size, as the places change with it. The order is the drawing
            // order, which coveredLater relies on.
            const std::vector<ui::UiTree::Entry> entries = ui::UiTree::collect(scene);
            for (size_t k = 0; k < entries.size(); ++k) {
                const ui::UiTree::Entry& e = entries[k];
                if (const auto* image = dynamic_cast<const ui::Image*>(e.graphic)) {
                    // Plain coloured areas are left out, since texts lie on panels all the time;
                    // only images with a picture that can be seen count as something to run over.
                    if (image->picture && image->drawColor().a >= 0.05f) {
                        pictures.push_back({&image->object(), clipped(e.screenRect, e.clip)});
                    }
                    continue;
                }
                const auto* label = dynamic_cast<const ui::Label*>(e.graphic);
                if (!label || label->text.empty() || label->drawColor().a < 0.05f) continue;
                const ui::Rect box = ui::RectTransform::rectOf(label->object());
                const ui::Rect ink = inkOf(label->layout(box.width()), box, label->alignment);
                // Layout is in canvas units and the clip in screen pixels, so the letters are
                // scaled first: a text starting at 100 units starts at pixel 50 when the scale is
                // 0.5.
                const ui::Rect shown = clipped({ink.min * e.scale, ink.max * e.scale}, e.clip);
                // A text clipped away completely or hidden under a panel cannot collide with
                // anything the player sees.
                if (shown.width() > 0.0f && shown.height() > 0.0f && !coveredLater(entries, k, shown)) {
                    drawn.push_back({label, shown});
                }
            }
            if (Shots::wanted(s.name)) {
                // Gives names such as scene0_English_as_it_opens_1280x720. Spaces are replaced
                // below, so the state texts may stay readable in the fault messages.
                std::string name =
                    "scene" + std::to_string(scene_) + "_" + kLanguageNames[language_] + "_" + state + "_" + s.name;
                for (char& c : name) {
                    if (c == ' ') c = '_';
                }
                Shots::take(scene, s.size, name);
            }
            for (size_t i = 0; i < drawn.size(); ++i) {
                for (const Picture& picture : pictures) {
                    // A text on its own button's or icon's picture is drawn there on purpose.
                    if (isAncestor(*picture.owner, drawn[i].label->object())) continue;
                    if (overlaps(drawn[i].ink, picture.rect, 1.0f)) {
                        fault(drawn[i].label->object(), state + ": runs over the picture " + pathOf(*picture.owner),
                              drawn[i].label->text);
                    }
                }
                // Starting behind i compares each pair once and never a text with itself.
                for (size_t j = i + 1; j < drawn.size(); ++j) {
                    const ui::Rect& a = drawn[i].ink;
                    const ui::Rect& b = drawn[j].ink;
                    if (overlaps(a, b, 1.0f)) {
                        fault(drawn[i].label->object(), state + ": runs into " + pathOf(drawn[j].label->object()),
                              drawn[i].label->text + "\" / \"" + drawn[j].label->text);
                    }
                }
            }
        }
        // The steps that follow, taps among them, go on at one known size and not at the last one
        // of the list.
        ui::Canvas::setScreenSize(Vec2(1280.0f, 720.0f));
    }

    void expectNoFaults() {
        std::ostringstream all;
        for (const std::string& f : faults_) all << f << "\n";
        // Always called last, so that one failure carries the whole list, one fault to a line.
        EXPECT_TRUE(faults_.empty()) << faults_.size() << " texts do not fit:\n" << all.str();
    }

    // Walks through the scene's screens as a player would and looks at what each one draws.
    void visitScreens(int scene) {
        // Every scene is looked at as it opens; for the loading screen, number 1, this is all
        // there is to visit.
        checkShown("as it opens");
        if (scene == 0) {
            tap("MenuCanvas/MainMenu/Settings");
            // The waits let a panel finish its movement, so that a text is not caught halfway. If
            // a transition is made longer, the number of frames must grow with it.
            frames(40);
            checkShown("settings");
            tap("MenuCanvas/SettingsPanel/Back");
            frames(40);
            tap("MenuCanvas/MainMenu/Play");
            frames(150);
            checkShown("new descent");
            tap("MenuCanvas/PlayConfig/Back");
            frames(150); // the camera flies back
            tap("MenuCanvas/MainMenu/StoryNotesSlot/Notes");
            frames(40);
            checkShown("notes");
        } else if (scene == 2) {
            frames(200); // the level number fades in and out
            checkShown("in the level");
            showEverythingOnTheHud();
            checkShown("a busy interface");
            pressKey(KeyCode::Escape);
            frames(60);
            checkShown("pause");
            tap("InGameMenu/MenuCanv/Settings");
            frames(60);
            checkShown("pause settings");
            tap("InGameMenu/SettingsPanel/Back");
            frames(60);
            tap("InGameMenu/MenuCanv/Restart");
            frames(60);
            checkShown("restart question");
            tap("InGameMenu/RestartPanel/No");
            frames(30);
            // Uses the same extreme values as filledInAtRunTime, but brings them up through the
            // game's own death. It stands last because the pause menu steps above need the level
            // still running.
            deadMenu::InitiateDeath(99999, 1780, 35999.5f, general(kKilledByText) + general(kLastMonsterName));
            frames(600);
            checkShown("death screen");
        } else if (scene == 4) {
            // The settings page is reached only by leaving the language page, which the check
            // above has already seen.
            tap("SetupCanvas/LanguagePage/Ok");
            frames(30);
            checkShown("settings page");
        }
    }

    // A note found (its alert blinks in the corner), the use button's longest caption, the
    // longest message and a caption line, all at once.
    void showEverythingOnTheHud() {
        Scene& scene = *SceneManager::activeScene();
        // A note's worth of points, which brings up the alert in the corner.
        StoryHintsMenu::AddScore(100);
        if (auto* button = scene.findComponent<useButton>()) button->switchButOn("put fuse");
        useButton::message(general(kMessages[1]));
        if (SceneObject* line = scene.find("HUD/Caption line")) {
            // The caption is written straight into the label and made opaque, so no sound has to
            // be played near the player to see it beside the other texts.
            auto* label = line->getComponent<ui::Label>();
            label->text = Captions::line(kSounds[4], Captions::Side::Behind);
            label->color.a = 1.0f;
        }
        // The frames let the message and the button appear while all four are still on the screen
        // together.
        frames(50);
    }

    int language_ = 0;
    int scene_ = 0;
    // Empty until checkScene or checkShown sets it; firstScreen() is false before that.
    std::string screen_;
    std::vector<std::string> faults_;
    std::set<const ui::Label*> everyLanguage_; // shows each language in its own tongue
};

// The parameter is a pair: scene number first, language number second.
class TextFitInScene : public TextFit, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TextFitInScene, EveryLabelFitsItsBoxAndIsTranslated) {
    const auto [scene, language] = GetParam();
    openScene(scene, language);
    // Stops here if start-up has led to another scene, since the paths tapped later belong to the
    // one asked for.
    ASSERT_EQ(SceneManager::activeSceneNumber(), scene);
    // Comes before the walk, while the scene is still as it opened: visitScreens opens panels, and
    // in the level it ends with the player's death.
    checkScene();
    visitScreens(scene);
    expectNoFaults();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
    // Indexed by scene number, with an empty name for 3, which is not among the values below. The
    // result, such as MenuEnglish, has to be unique and made of letters, digits and underscores
    // for gtest to accept it.
    const char* const sceneNames[] = {"Menu", "Loading", "Level", "", "Setup"};
    return std::string(sceneNames[std::get<0>(param.param)]) + kLanguageNames[std::get<1>(param.param)];
}

// Four scenes in three languages make 12 tests. A new scene needs its number here and a name in
// caseName.
INSTANTIATE_TEST_SUITE_P(Scenes, TextFitInScene,
                         ::testing::Combine(::testing::Values(0, 1, 2, 4), ::testing::Values(0, 1, 2)), caseName);

} // namespace
} // namespace deeper::test
