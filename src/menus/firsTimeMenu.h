#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace deeper {

namespace ui {
class Label;
class OptionList;
} // namespace ui

// The first-run setup (scene 4): the language page, then the settings page, then
// the main menu. It is also where the settings screen sends a player who wants to
// change the language. Only the language (and the anti-aliasing choice, through
// the settings page's controls) is stored by the setup itself; "firstTime" is
// written by Finish alone, so leaving during the setup brings it back next time.
class firsTimeMenu : public Behaviour {
public:
    const char* typeName() const override { return "firsTimeMenu"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;

    // Shows the page's prompt and caption in language lng and stores the choice.
    // An index with no prompt or caption raises a failure before anything changes.
    void ChangeLanguage(int lng);
    void nextStage();
    void Finish();

    int32_t stage = 0; // how many times the setup has been moved on
    Ref<ui::OptionList> languageChanger;
    Ref<SceneObject> chooseLanguageGroup;
    Ref<SceneObject> settingsSetGroup;
    std::vector<std::string> chsLngText; // the prompt, one per language
    std::vector<std::string> OkButText;  // the confirm caption, one per language
    Ref<ui::Label> chsLng;
    Ref<ui::Label> OkBut;

private:
    void retranslateScene(int lng);
};

} // namespace deeper
