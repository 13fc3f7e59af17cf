/*
 * Tests the two components that write translated texts into labels. TextIdentificator takes a text
 * by number from the static table LanguageData::defaultData; InsructionsTranslator cuts the
 * current language's section out of one text asset. Both fill their labels when the scene runs its
 * starts, so the tests build the objects first, call runStarts() and then compare. A failure
 * during a start ends up as a logged error, whereas sectionFor() called directly throws.
 */
#include "settings/InsructionsTranslator.h"
#include "settings/LanguageData.h"
#include "settings/TextIdentificator.h"

#include "SettingsTestSupport.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

class LabelTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        test::resetSettingsStatics();
        // Written straight into the static table, so no LanguageData component is needed. The
        // valid ids are 0 to 2.
        LanguageData::defaultData = {{0, "Loading"}, {1, "Play"}, {2, "Settings"}};
    }
    void TearDown() override { test::resetSettingsStatics(); }

    ui::Label& labelWithText(int32_t id) {
        SceneObject& object = scene.create("Caption");
        auto& label = object.addComponent<ui::Label>();
        label.text = "scene text";
        // The component is not told which label to fill: on starting it finds the one on its own
        // object.
        auto identificator = std::make_unique<TextIdentificator>();
        identificator->idOfText = id;
        object.addComponent(std::move(identificator));
        return label;
    }

    Scene scene;
};

TEST_F(LabelTextsTest, AFixedLabelShowsItsGeneralTextOnItsFirstFrame) {
    ui::Label& label = labelWithText(2);
    // Adding the component changes nothing yet; the text is replaced only when the starts run.
    EXPECT_EQ(label.text, "scene text");
    scene.runStarts();
    EXPECT_EQ(label.text, "Settings");
    EXPECT_EQ(scene.find("Caption")->getComponent<TextIdentificator>()->textScr.get(), &label);
}

TEST_F(LabelTextsTest, AMissingTextOrLabelIsLoggedAndTheLabelKeepsItsSceneText) {
    // Id 3 is one past the end of the table, and the object below has no label at all. Each logs
    // one error, so the first failure does not keep the other component from starting.
    ui::Label& label = labelWithText(3);
    scene.create("Bare").addComponent<TextIdentificator>();
    LogCapture log;
    scene.runStarts();
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(label.text, "scene text");
}

TEST(Instructions, TheSectionOfTheCurrentLanguage) {
    // A slash separates the languages and a # the heading from the body. A second # ends the body,
    // so language 2 gets "B2" without the rest; line breaks stay in it.
    const std::string text = "H0#B0/H1#B1 line\nnext/H2#B2#ignored";
    const struct {
        int32_t language;
        const char* heading;
        const char* body;
    } cases[] = {{0, "H0", "B0"}, {1, "H1", "B1 line\nnext"}, {2, "H2", "B2"}};
    for (const auto& c : cases) {
        const auto section = InsructionsTranslator::sectionFor(text, c.language, "text/instructions.txt");
        EXPECT_EQ(section.heading, c.heading);
        EXPECT_EQ(section.body, c.body);
    }
}

TEST(Instructions, MissingSectionsFail) {
    // In order: a language past the last section, a negative one, a section without #, and the
    // empty section after a closing slash.
    const struct {
        const char* text;
        int32_t language;
    } cases[] = {{"H0#B0/H1#B1", 2}, {"H0#B0", -1}, {"H0#B0/no mark", 1}, {"H0#B0/", 1}};
    for (const auto& c : cases) {
        EXPECT_THROW(InsructionsTranslator::sectionFor(c.text, c.language, "text/instructions.txt"), GameError)
            << c.text << " " << c.language;
    }
}

TEST_F(LabelTextsTest, TheInstructionsScreenFillsBothLabelsOrNeither) {
    // In the second case the Russian section has no #, so the split fails before either label is
    // written and both keep their old texts.
    const struct {
        const char* text;
        int32_t language;
        const char* heading;
        const char* body;
    } cases[] = {
        {"How to survive#Stay in the dark./Как выжить#Держитесь темноты.", 1, "Как выжить", "Держитесь темноты."},
        {"How to survive#Stay in the dark./Как выжить без решётки", 1, "old heading", "old body"},
    };
    for (const auto& c : cases) {
        LanguageData::loadLanguageID = c.language;
        SceneObject& screen = scene.create("Instructions");
        auto& heading = scene.create("Heading", &screen).addComponent<ui::Label>();
        auto& body = scene.create("Body", &screen).addComponent<ui::Label>();
        heading.text = "old heading";
        body.text = "old body";
        auto translator = std::make_unique<InsructionsTranslator>();
        translator->instructions.setShared(std::make_shared<TextAsset>(c.text));
        translator->heading = &heading;
        translator->mainText = &body;
        screen.addComponent(std::move(translator));
        // A new capture for each case, so the count covers only that case's start.
        LogCapture log;
        scene.runStarts();
        EXPECT_EQ(heading.text, c.heading);
        EXPECT_EQ(body.text, c.body);
        // An expected heading that is still the old one marks the failing case, which must log
        // exactly one error.
        EXPECT_EQ(log.errorCount(), std::string(c.heading) == "old heading" ? 1 : 0);
    }
}

} // namespace
} // namespace deeper
