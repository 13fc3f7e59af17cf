/*
 * Shows the death screen: it fills in the run's results and lets its texts appear one after
 * another. start prepares the translated words, makes the text materials transparent, registers
 * the instance in the static menu pointer and switches the whole object tree off. InitiateDeath
 * then works through that pointer: it wakes the tree, hides the rest of the interface, writes the
 * labels and starts drawMenu, which raises the alphas held in colors and copies them to the
 * materials. The buttons leave through SceneLoader.
 */
#include "menus/deadMenu.h"

#include "level/mapGenerator.h"
#include "menus/ADScore.h"
#include "menus/SceneLoader.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "settings/LanguageData.h"

namespace deeper {

namespace {

// Depth first, with the object itself ahead of its descendants, so the root is part of the list.
void collectTree(SceneObject& object, std::vector<Ref<SceneObject>>& into) {
    into.emplace_back(object);
    for (Transform* child : object.transform().children()) collectTree(child->object(), into);
}

constexpr int32_t kFirstTimeUnitText = 66; // hours, then minutes, seconds and milliseconds

void switchOff(const Ref<SceneObject>& object) {
    if (SceneObject* o = object.get()) o->setActive(false);
}

} // namespace

void deadMenu::visitFields(FieldVisitor& v) {
    field(v, "storyHintsMenu", storyHintsMenu);
    field(v, "gameInterface", gameInterface);
    field(v, "overlays", overlays);
    field(v, "InGameSettings", InGameSettings);
    field(v, "ScoreDisp", ScoreDisp);
    field(v, "DocumentsDisp", DocumentsDisp);
    field(v, "playTimeDisp", playTimeDisp);
    field(v, "CauseOfDeathDisp", CauseOfDeathDisp);
    field(v, "TextMaterials", TextMaterials);
    field(v, "appearSpeed", appearSpeed);
}

void deadMenu::visitOperations(OperationVisitor& v) {
    v.operation("EmergencyFinishDraw", [this] { EmergencyFinishDraw(); });
    v.operation("LoadMainMenu", [this] { LoadMainMenu(); });
    v.operation("reloadGame", [this] { reloadGame(); });
}

void deadMenu::start() {
    children.clear();
    collectTree(object(), children);
    texts = {LanguageData::GetTranslationById(7, 0), LanguageData::GetTranslationById(8, 0),
             LanguageData::GetTranslationById(9, 0)};
    for (size_t i = 0; i < timeUnits.size(); ++i) {
        // The index is added to the first id, so unit 2, the seconds, reads text 66 + 2 = 68; the
        // English unit stands in where there is no translation.
        timeUnits[i] = LanguageData::translatedOr(kFirstTimeUnitText + static_cast<int32_t>(i), kEnglishUnits[i]);
    }
    menu = this;
    // The materials are shared assets: every level starts with its texts unseen.
    colors.assign(TextMaterials.size(), Color(0.0f));
    for (size_t i = 0; i < TextMaterials.size(); ++i) {
        Color c = TextMaterials[i]->color();
        c.a = 0.0f;
        colors[i] = c;
        TextMaterials[i]->setColor(c);
    }
    // The list includes this behaviour's own object, so it goes inactive too; InitiateDeath can
    // still reach it through menu, set above.
    for (const Ref<SceneObject>& child : children) switchOff(child);
}

void deadMenu::onDestroy() {
    if (menu == this) menu = nullptr;
}

void deadMenu::activate() {
    // Turns on every collected object that still exists, including those the scene had left
    // inactive.
    for (const Ref<SceneObject>& child : children) {
        if (SceneObject* o = child.get()) o->setActive(true);
    }
}

void deadMenu::InitiateDeath(int32_t score, int32_t documents, float playTime, const std::string& causeOfDeath) {
    deadMenu* m = menu;
    // A level without a death screen (a test room) still lets the player die.
    if (!m) {
        Log::info("no death screen in this scene: " + causeOfDeath);
        return;
    }
    // Comes before the switching off below, so that a listed object lying inside this tree would
    // still end up hidden.
    m->activate();
    switchOff(m->storyHintsMenu);
    switchOff(m->gameInterface);
    switchOff(m->InGameSettings);
    for (const Ref<ui::Panel>& overlay : m->overlays) {
        if (ui::Panel* panel = overlay.get()) panel->setEnabled(false);
    }
    m->ScoreDisp->text = texts[0] + std::to_string(score);
    m->DocumentsDisp->text =
        texts[1] + std::to_string(documents) + "/" + std::to_string(mapGenerator::collectiblesOnLevel);
    m->CauseOfDeathDisp->text = causeOfDeath;
    m->playTimeDisp->text = texts[2] + formatPlayTime(playTime, m->timeUnits);
    // On the desktop the pointer must be free to press the buttons.
    Input::setMouseHeld(false);
    m->startSequence("drawMenu", m->drawMenu());
}

// Takes the largest unit off first and passes the remainder down. With the units h, m, s and ms,
// 3725.5 becomes "1h 2m 5s 500ms". Hours and minutes are left out when they are zero, so 3605
// gives "1h 5s 0ms", while seconds and milliseconds are written even at zero.
std::string deadMenu::formatPlayTime(float playTime, const TimeUnits& units) {
    float t = playTime;
    std::string text;
    if (t >= 3600.0f) {
        const int h = static_cast<int>(t / 3600.0f);
        text += std::to_string(h) + units[0] + " ";
        t -= static_cast<float>(h) * 3600.0f;
    }
    if (t >= 60.0f) {
        const int m = static_cast<int>(t / 60.0f);
        text += std::to_string(m) + units[1] + " ";
        t -= static_cast<float>(m) * 60.0f;
    }
    const int s = static_cast<int>(t);
    text += std::to_string(s) + units[2] + " ";
    t -= static_cast<float>(s);
    // Truncated and not padded: a remainder of 0.0625 s is written as 62.
    text += std::to_string(static_cast<int>(t * 1000.0f)) + units[3];
    return text;
}

// One material at a time gains appearSpeed of alpha per second, so at 2 each takes about half a
// second. appearSpeed must be positive, or the first material never reaches 1 and the loop goes on
// until draw is set.
Sequence deadMenu::drawMenu() {
    size_t i = 0;
    if (TextMaterials.empty()) co_return;
    while (true) {
        colors[i].a += Time::deltaTime() * appearSpeed;
        TextMaterials[i]->setColor(colors[i]);
        // Once draw is set, all materials become opaque in the same frame, those not yet reached
        // included, and the sequence ends.
        if (draw) {
            for (size_t k = 0; k < colors.size(); ++k) {
                colors[k].a = 1.0f;
                TextMaterials[k]->setColor(colors[k]);
            }
            co_return;
        }
        co_await wait::endOfFrame();
        if (colors[i].a >= 1.0f) {
            ++i;
            // Checked before the loop comes round, as the next pass would index past the last
            // material.
            if (i == TextMaterials.size()) co_return;
        }
    }
}

void deadMenu::LoadMainMenu() {
    ADScore::ShowAdsVideo(ADScore::kInterstitial);
    SceneLoader::LoadScene(SceneLoader::kMainMenuScene);
}

// Asks for the level scene by its constant and leaves mapGenerator::sameLevel as it is, unlike the
// pause menu's RestartLevel, which sets it.
void deadMenu::reloadGame() {
    ADScore::ShowAdsVideo(ADScore::kInterstitial);
    SceneLoader::LoadScene(SceneLoader::kLevelScene);
}

} // namespace deeper
