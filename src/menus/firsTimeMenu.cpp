#include "menus/firsTimeMenu.h"

#include "menus/SceneLoader.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionList.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"
#include "settings/PrefsKeys.h"
#include "settings/TextIdentificator.h"

namespace deeper {

void firsTimeMenu::visitFields(FieldVisitor& v) {
    field(v, "stage", stage);
    field(v, "languageChanger", languageChanger);
    field(v, "chooseLanguageGroup", chooseLanguageGroup);
    field(v, "settingsSetGroup", settingsSetGroup);
    field(v, "chsLngText", chsLngText);
    field(v, "OkButText", OkButText);
    field(v, "chsLng", chsLng);
    field(v, "OkBut", OkBut);
}

void firsTimeMenu::visitOperations(OperationVisitor& v) {
    v.operationInt("ChangeLanguage", [this](int lng) { ChangeLanguage(lng); });
    v.operation("nextStage", [this] { nextStage(); });
    v.operation("Finish", [this] { Finish(); });
}

void firsTimeMenu::start() {
    // Before any LanguageData of this run the language is still unset (-1): the
    // stored choice, or English, is what the page opens with.
    int32_t language = LanguageData::loadLanguageID;
    if (language < 0) language = Prefs::GetInt(prefsKeys::choosenLanguageId, 0);
    languageChanger->setValueWithoutNotify(language);
    ChangeLanguage(language);
    chooseLanguageGroup->setActive(true);
    settingsSetGroup->setActive(false);
}

void firsTimeMenu::ChangeLanguage(int lng) {
    if (lng < 0 || static_cast<size_t>(lng) >= chsLngText.size() || static_cast<size_t>(lng) >= OkButText.size()) {
        throw IndexError("language " + std::to_string(lng) + " has no prompt or caption on the first-run page");
    }
    chsLng->text = chsLngText[static_cast<size_t>(lng)];
    OkBut->text = OkButText[static_cast<size_t>(lng)];
    LanguageData::loadLanguageID = lng;
    Prefs::SetInt(prefsKeys::choosenLanguageId, lng);
    retranslateScene(lng);
}

// The settings page comes next in this same scene: it should speak the language
// just chosen, not the one the scene was loaded in.
void firsTimeMenu::retranslateScene(int lng) {
    LanguageData* language = scene().findComponent<LanguageData>();
    if (!language) return;
    LanguageData::defaultData = LanguageData::ChangeLanguage(lng, language->languages);
    LanguageData::LoadingHintsData = LanguageData::ChangeLanguage(lng, language->TextHintsData);
    for (TextIdentificator* text : scene().findComponents<TextIdentificator>()) {
        if (ui::Label* label = text->getComponent<ui::Label>()) {
            label->text = LanguageData::GetTranslationById(text->idOfText, 0);
        }
    }
}

void firsTimeMenu::nextStage() {
    const int32_t before = stage;
    stage += 1;
    if (before != 0) return;
    chooseLanguageGroup->setActive(false);
    settingsSetGroup->setActive(true);
}

void firsTimeMenu::Finish() {
    // The main menu's settings reload the stored values when it is created; what
    // the player just chose on the settings page would be lost without this.
    GlobalSettings::Save();
    Prefs::SetInt(prefsKeys::firstTime, 1);
    SceneLoader::LoadScene(SceneLoader::kMainMenuScene, true);
}

} // namespace deeper
