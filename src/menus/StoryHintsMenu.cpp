/*
 * Unlocks story notes as score comes in, announces a new one with a blinking alert and shows notes
 * on a panel built from text and picture blocks. An instance with initializer set only parses the
 * notes file; another registers itself as hintsMenu and runs the panel. lastHint counts the
 * unlocked notes and currentHint is the index of the one shown. GoToStoryHints builds the page and
 * fades the panel in, anotherHint rebuilds it, and Return fades back to the group remembered in
 * from. Notes must be parsed before score can unlock them.
 */
#include "menus/StoryHintsMenu.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "settings/LanguageData.h"
#include "settings/PrefsKeys.h"

#include <algorithm>

namespace deeper {
namespace {

constexpr int32_t kScorePerNote = 100;

// Returns a view into the caller's text, valid only as long as that text. The range from tab to
// carriage return also covers newline, vertical tab and form feed; the bytes of UTF-8 letters lie
// outside it and are kept.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

int32_t currentLanguage() {
    // A negative id counts as not set and gives way to the stored choice, or to 0 if none is
    // stored.
    if (LanguageData::loadLanguageID >= 0) return LanguageData::loadLanguageID;
    return Prefs::GetInt(prefsKeys::choosenLanguageId, 0);
}

} // namespace

// Fade groups ---------------------------------------------------------------

StoryHintsMenu::graphicMenu::graphicMenu(ui::InputReceiver* caster) : Caster(caster) {
    // Without a caster the lists stay empty, and a fade over the group only moves its counter a.
    if (!caster) return;
    for (ui::Image* image : caster->getComponentsInChildren<ui::Image>()) Images.emplace_back(image);
    for (ui::Label* label : caster->getComponentsInChildren<ui::Label>()) Texts.emplace_back(label);
}

void StoryHintsMenu::graphicMenu::changeTransparency(float alpha) {
    for (const Ref<ui::Image>& image : Images) {
        if (image) setColor(*image, alpha);
    }
    for (const Ref<ui::Label>& label : Texts) {
        if (label) setColor(*label, alpha);
    }
}

bool StoryHintsMenu::graphicMenu::changeA(float speed) {
    a += speed;
    bool bound = false;
    if (a < 0.0f) {
        a = 0.0f;
        bound = true;
    } else if (a > 1.0f) {
        a = 1.0f;
        bound = true;
    }
    changeTransparency(a);
    return bound;
}

void StoryHintsMenu::setColor(ui::Image& image, float alpha) { image.setAlpha(alpha); }
void StoryHintsMenu::setColor(ui::Label& label, float alpha) { label.setAlpha(alpha); }

// Fields --------------------------------------------------------------------

void StoryHintsMenu::visitFields(FieldVisitor& v) {
    field(v, "enable", enable);
    field(v, "menuBut", menuBut);
    field(v, "initializer", initializer);
    field(v, "contentSize", contentSize);
    field(v, "readableMask", readableMask);
    field(v, "textTemplate", textTemplate);
    field(v, "images", images);
    field(v, "storHintsTextData", storHintsTextData);
    field(v, "alertFlickerTime", alertFlickerTime);
    field(v, "hintAlertImg", hintAlertImg);
    field(v, "newHintAlertTime", newHintAlertTime);
    field(v, "storyNotesOpenBut", storyNotesOpenBut);
    field(v, "transitionSpeed", transitionSpeed);
    field(v, "mainMenuCaster", mainMenuCaster);
    field(v, "gameInterfaceCaster", gameInterfaceCaster);
}

void StoryHintsMenu::visitOperations(OperationVisitor& v) {
    v.operationBool("GoToStoryHints", [this](bool mainMenu) { GoToStoryHints(mainMenu); });
    v.operation("Return", [this] { Return(); });
    v.operationBool("anotherHint", [this](bool moveLeft) { anotherHint(moveLeft); });
}

// Lifecycle -----------------------------------------------------------------

void StoryHintsMenu::start() {
    // An initializer leaves here, before it could register as hintsMenu or touch the panel; update
    // and onApplicationQuit skip it too.
    if (initializer) {
        Init();
        return;
    }
    hintsMenu = this;
    items.clear();
    if (storyNotesOpenBut) storyNotesOpenBut->object().setActive(false);
    nhAlTimer = newHintAlertTime;
    // Collected before a page exists; the blocks of a page join and leave this group through
    // addTextDiv, addImageDiv and forgetBlock.
    storyHints = std::make_shared<graphicMenu>(getComponent<ui::InputReceiver>());
    if (storyHints->Caster) storyHints->Caster->setEnabled(false);
    storyHints->changeTransparency(0.0f);
    mainMn = std::make_shared<graphicMenu>(mainMenuCaster.get());
    gamrInt = std::make_shared<graphicMenu>(gameInterfaceCaster.get());
    // A forced group is switched on and off as a whole by transition instead of being faded.
    gamrInt->force = true;
    // A damaged store could hold a negative count; nothing below zero is unlocked.
    lastHint = std::max(0, Prefs::GetInt(prefsKeys::hintNum, 0));
    // With nothing unlocked this is -1, which GoToStoryHints refuses.
    currentHint = lastHint - 1;
    if (lastHint == 0 && menuBut) menuBut->setActive(false);
}

void StoryHintsMenu::update() {
    if (initializer) return;
    // pause is set while the panel is open, so the alert's remaining time does not run down behind
    // it.
    if (NewHintFound && !pause) blinkAlert();
}

void StoryHintsMenu::onApplicationQuit() {
    if (initializer) return;
    // AddScore writes only the reset to 0, so score gathered towards the next note is stored here.
    // lastHint has already been stored at each unlock.
    Prefs::SetInt(prefsKeys::hintsScore, obtainScore);
    Prefs::SetInt(prefsKeys::hintNum, lastHint);
}

void StoryHintsMenu::Init() {
    if (!storHintsTextData) throw MissingReferenceError("the story notes file is not set");
    // The conditional yields a temporary string; binding it to a const reference keeps it alive to
    // the end of the function.
    const std::string& file =
        storHintsTextData->path().empty() ? std::string("story notes") : storHintsTextData->path();
    const StoryNotesFile::Result result =
        StoryNotesFile::parse(storHintsTextData->bytes(), static_cast<int>(images.size()));
    // After a parse error hintsTranslated stays as it was; while it is empty, AddScore finds no
    // note to unlock.
    if (!result.ok()) {
        Log::error(StoryNotesFile::describe(*result.error, file) + "; the game goes on without story notes");
        return;
    }
    hintsTranslated = result.notesFor(currentLanguage());
}

// Unlocking -----------------------------------------------------------------

void StoryHintsMenu::AddScore(int32_t score) {
    obtainScore += score;
    // Score above the threshold is not carried over: 90 and then 50 make 140, which unlocks one
    // note and restarts at 0. The restart also happens when there is no menu or no note left.
    if (obtainScore < kScorePerNote) return;
    // A scene without a notes menu unlocks nothing, as a menu with `enable` clear.
    StoryHintsMenu* menu = hintsMenu.get();
    if (menu && menu->enable && lastHint < static_cast<int32_t>(hintsTranslated.size())) {
        if (menu->menuBut) menu->menuBut->setActive(true);
        menu->nextHint();
    }
    obtainScore = 0;
    Prefs::SetInt(prefsKeys::hintsScore, 0);
}

void StoryHintsMenu::nextHint() {
    newHint();
    lastHint += 1;
    // Indices start at 0, so the newest note sits one below the count. Unlocking the fourth makes
    // lastHint 4 and currentHint 3, and the panel then opens on that note.
    currentHint = lastHint - 1;
    Prefs::SetInt(prefsKeys::hintNum, lastHint);
}

void StoryHintsMenu::newHint() {
    NewHintFound = true;
    hintAlert = true;
    if (storyNotesOpenBut) storyNotesOpenBut->object().setActive(true);
}

// Runs once per frame while an alert is on. Until nhAlTimer runs out, flickDir 1 lowers the
// image's alpha and 0 raises it, turning at each end; then the image and the button are hidden and
// the timer is refilled for the next note.
void StoryHintsMenu::blinkAlert() {
    if (nhAlTimer > 0.0f) {
        nhAlTimer -= Time::deltaTime();
        if (!hintAlertImg) return;
        float a = hintAlertImg->color.a;
        // One swing from 0 to 1 takes alertFlickerTime: at 0.5 s, a frame of 0.1 s moves the alpha
        // by 0.2. A time of zero or less means a full step per frame, without dividing.
        const float step = alertFlickerTime > 0.0f ? Time::deltaTime() / alertFlickerTime : 1.0f;
        if (hintAlert) {
            if (flickDir == 1) {
                if (a > 0.0f) a -= step;
                else flickDir = 0;
            } else {
                if (a < 1.0f) a += step;
                else flickDir = 1;
            }
            // The alpha can pass an end by part of a step before the direction turns on the next
            // frame.
            setColor(*hintAlertImg, a);
        } else if (a > 0.0f) {
            // Opening the panel clears hintAlert, so what is left of the image only fades out and
            // does not swing back up.
            setColor(*hintAlertImg, a - step);
        }
        return;
    }
    if (hintAlertImg) setColor(*hintAlertImg, 0.0f);
    if (storyNotesOpenBut) storyNotesOpenBut->object().setActive(false);
    NewHintFound = false;
    nhAlTimer = newHintAlertTime;
}

// The panel -----------------------------------------------------------------

int32_t StoryHintsMenu::shownCount() const {
    // A stored count of 12 with 8 notes in the file gives 8; with no notes parsed it gives 0.
    return std::clamp(lastHint, 0, static_cast<int32_t>(hintsTranslated.size()));
}

void StoryHintsMenu::GoToStoryHints(bool mainMenu) {
    // A stored count from a longer notes file can point past this file's notes.
    if (currentHint >= shownCount()) currentHint = shownCount() - 1;
    // Also reached when no notes were parsed, because the step above then sets currentHint to -1.
    if (currentHint < 0) throw GameError("no story note is unlocked yet");
    buildHint(hintsTranslated[static_cast<size_t>(currentHint)]);
    hintAlert = false;
    pause = true;
    if (hintAlertImg) setColor(*hintAlertImg, 0.0f);
    // Kept for Return, which has to lead back to the group the panel was opened from.
    from = mainMenu ? mainMn : gamrInt;
    startSequence("transition", transition(transitionSpeed, from, storyHints));
}

// Needs an earlier GoToStoryHints, because transition dereferences the group in from.
void StoryHintsMenu::Return() {
    startSequence("transition", transition(transitionSpeed, storyHints, from));
    pause = false;
}

// Wraps at both ends: with 3 notes, left from 0 goes to 2 and right from 2 goes to 0. The step
// left relies on GoToStoryHints having brought currentHint within the count.
void StoryHintsMenu::anotherHint(bool moveLeft) {
    const int32_t count = shownCount();
    if (count == 0) return;
    if (moveLeft) {
        currentHint = currentHint - 1 >= 0 ? currentHint - 1 : count - 1;
    } else if (currentHint >= count - 1) {
        currentHint = 0;
    } else {
        currentHint += 1;
    }
    buildHint(hintsTranslated[static_cast<size_t>(currentHint)]);
}

// Replaces the page by the given note: its number, the text before the first brace, then for each
// "{n}" picture n and the text after it. If a bad block throws, the blocks laid out so far stay in
// items and are removed by the next call.
void StoryHintsMenu::buildHint(const storyHint& note) {
    // Hidden at once and gone at the end of the frame: the page may be rebuilt from
    // inside a button's click, while the interface is walking the tree.
    for (const Ref<SceneObject>& block : items) {
        if (!block) continue;
        // Taken out of the fade group first, so that it does not gather entries for dead blocks
        // with each new page.
        forgetBlock(*block);
        block->setActive(false);
        scene().destroy(*block);
    }
    items.clear();
    const float h = ui::RectTransform::rectOf(*readableMask).height();
    // dist is the space used so far, measured down from the top of the mask; each add call places
    // a block there and returns its height.
    float dist = 10.0f;
    dist += addTextDiv(std::to_string(note.id), dist, h) + 10.0f;
    const std::string_view body = note.text;
    size_t brace = body.find('{');
    // In a note without pictures brace is npos, so the lead is the whole text and the loop below
    // does not run.
    const std::string_view lead = trimmed(body.substr(0, brace));
    if (!lead.empty()) dist += addTextDiv(lead, dist, h);
    while (brace != std::string_view::npos) {
        const size_t next = body.find('{', brace + 1);
        // A piece runs from behind one brace to the next: "Hi {3} there {0} end" gives "3} there "
        // and "0} end".
        const std::string_view piece = body.substr(brace + 1, next == std::string_view::npos ? next : next - brace - 1);
        const size_t shut = piece.find('}');
        if (shut == std::string_view::npos)
            throw DataError("story note " + std::to_string(note.id) + ": a picture block has no \"}\"");
        const std::string number(piece.substr(0, shut));
        size_t used = 0;
        int picture = -1;
        try {
            picture = std::stoi(number, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // For "3a" std::stoi stops after one character, so used differs from the length and the
        // number is refused. For "{}" both are 0, and picture, still -1, causes the refusal.
        if (used != number.size() || picture < 0 || static_cast<size_t>(picture) >= images.size()) {
            throw IndexError("story note " + std::to_string(note.id) + ": no picture \"" + number + "\"");
        }
        dist += addImageDiv(images[static_cast<size_t>(picture)], dist, h);
        dist += addTextDiv(trimmed(piece.substr(shut + 1)), dist, h);
        brace = next;
    }
    // The content ends a margin below the last block, so a page scrolled to its end
    // shows its last line whole.
    contentSize->setOffsets(Vec2(0.0f, h - dist - 10.0f), Vec2(0.0f));
    // Blocks are placed against the mask and change parent only now that the content has its final
    // size; as its children they would have been affected by the resize above.
    for (const Ref<SceneObject>& block : items) {
        block->getComponent<ui::RectTransform>()->setParentKeepingPlacement(&contentSize->object().transform());
    }
}

void StoryHintsMenu::forgetBlock(SceneObject& block) {
    if (!storyHints) return;
    auto& texts = storyHints->Texts;
    texts.erase(std::remove(texts.begin(), texts.end(), Ref<ui::Label>(block.getComponent<ui::Label>())), texts.end());
    auto& pictures = storyHints->Images;
    pictures.erase(std::remove(pictures.begin(), pictures.end(), Ref<ui::Image>(block.getComponent<ui::Image>())),
                   pictures.end());
}

// Adds a text block at dist below the top and returns its height. The copy is activated
// explicitly, so the template itself may stay inactive.
float StoryHintsMenu::addTextDiv(std::string_view text, float dist, float h) {
    SceneObject& block = Instantiate(textTemplate->object(), scene(), &readableMask->transform());
    block.setActive(true);
    auto* label = block.getComponent<ui::Label>();
    auto* rect = block.getComponent<ui::RectTransform>();
    if (!label || !rect)
        throw MissingReferenceError("the text template of the story notes needs a Label and a RectTransform");
    // anotherHint rebuilds the page while no fade need be running, so the block has to be visible
    // by itself.
    setColor(*label, 1.0f);
    label->text = std::string(text);
    // The page fades with the panel, so it neither stands opaque over a panel
    // still fading in nor stays on screen once the panel has gone.
    if (storyHints) storyHints->Texts.emplace_back(label);
    rect->offsetMin.x = 10.0f;
    rect->offsetMax.x = -10.0f;
    // The side margins must be set before this, because the width decides how the text wraps and
    // so how high it is.
    const float p = label->preferredHeightForWidth(rect->rect().width());
    // With h 400, dist 10 and p 30 the offsets are 360 and -10; in a parent 400 high with
    // stretched anchors that leaves a block 30 high.
    rect->offsetMin.y = h - (p + dist);
    rect->offsetMax.y = -dist;
    items.emplace_back(&block);
    return p;
}

float StoryHintsMenu::addImageDiv(const AssetRef<Texture>& picture, float dist, float h) {
    SceneObject& block = scene().create("Picture", readableMask.get());
    auto& rect = block.addComponent<ui::RectTransform>();
    rect.setAnchors(Vec2(0.0f), Vec2(1.0f));
    auto& image = block.addComponent<ui::Image>();
    image.picture = picture;
    image.raycastTarget = false;
    if (storyHints) storyHints->Images.emplace_back(&image);
    const float p = image.preferredHeight();
    // Uses the same offsets as addTextDiv, which is why the anchors are stretched over the whole
    // parent above.
    rect.setOffsets(Vec2(10.0f, h - (p + dist)), Vec2(-10.0f, -dist));
    items.emplace_back(&block);
    image.setNativeSize();
    return p;
}

// Fades ---------------------------------------------------------------------

Sequence StoryHintsMenu::transition(float time, std::shared_ptr<graphicMenu> fromGroup,
                                    std::shared_ptr<graphicMenu> toGroup) {
    // With no time given both halves end in their first step.
    const float speed = time > 0.0f ? 1.0f / (time * 0.5f) : 1.0e9f;
    // Each half gets half the time: a time of 1 gives a speed of 2 per second, and a frame of 0.02
    // s a step of 0.04. It is negative first, for the group that fades out.
    float c = -speed * Time::deltaTime();
    // Input stops before the fade, so a button on the leaving panel cannot be pressed while it
    // disappears.
    if (fromGroup->Caster) fromGroup->Caster->setEnabled(false);
    if (fromGroup->force) {
        if (fromGroup->Caster) fromGroup->Caster->object().setActive(false);
    } else {
        co_await wait::endOfFrame();
        while (!fromGroup->changeA(c)) co_await wait::endOfFrame();
    }
    c = -c;
    if (toGroup->force) {
        if (toGroup->Caster) {
            // Undoes both switches made when this group was left: the object's and the receiver's.
            toGroup->Caster->object().setActive(true);
            toGroup->Caster->setEnabled(true);
        }
        co_await wait::nextFrame();
        co_return;
    }
    co_await wait::endOfFrame();
    while (!toGroup->changeA(c)) co_await wait::endOfFrame();
    // The panel takes input only when it is fully visible.
    if (toGroup->Caster) toGroup->Caster->setEnabled(true);
    co_await wait::nextFrame();
}

} // namespace deeper
