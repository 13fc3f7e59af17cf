/*
 * Tests how language tables are parsed, chosen and looked up. parseTable() turns a text into
 * numbered parts; a LanguageData component added to a scene picks the table of the current
 * language from each of its two lists and parses them into the statics defaultData and
 * LoadingHintsData; GetTranslationById() then reads those. The statics, the chosen language among
 * them, outlive the scene, so a later scene starts from what an earlier one left. Parsing errors
 * throw when parseTable() is called directly but are logged when they happen during a scene's
 * load.
 */
#include "settings/LanguageData.h"

#include "SettingsTestSupport.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using Parts = std::vector<LanguageData::textPart>;

TEST(LanguageTable, ParsesEntriesByTheFileFormat) {
    // An entry is a <, three characters of tag, the number, perhaps a comma and a remark, then >
    // and the text up to the next < or >. What stands before the first < is dropped, byte order
    // mark included. So "<txt3, the quit button, main menu>Quit, now" gives number 3 and "Quit,
    // now": a comma matters only inside the header.
    const struct {
        const char* name;
        // The tag is counted in characters, not bytes: one case has six bytes there, three
        // characters in UTF-8. That literal is split before 12 because a hex escape would
        // otherwise take in the digits that follow it.
        const char* text;
        Parts expected;
    } cases[] = {
        {"preamble and two entries", "\xEF\xBB\xBFgeneral texts\n<txt0>A<txt1>B", {{0, "A"}, {1, "B"}}},
        {"numbers do not have to run from 0",
         "<txt5>five<txt6>six<txt7>seven",
         {{5, "five"}, {6, "six"}, {7, "seven"}}},
        {"a remark after a comma", "<txt3, the quit button, main menu>Quit, now", {{3, "Quit, now"}}},
        {"line breaks belong to the text",
         "<txt0>first line\nsecond\n<txt1\n>x",
         {{0, "first line\nsecond\n"}, {1, "x"}}},
        {"white space and signs around the number", "<tag -3 >a<tag+4\t>b", {{-3, "a"}, {4, "b"}}},
        {"a tag of any three characters",
         "<\xD1\x82\xD0\xB5\xD0\xB3"
         "12>c",
         {{12, "c"}}},
        {"anything after a second closing mark", "<txt0>kept>dropped<txt1>", {{0, "kept"}, {1, ""}}},
        {"no entries", "just a preamble", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageData::parseTable(c.text, "t.txt"), c.expected) << c.name;
    }
}

TEST(LanguageTable, MalformedEntriesFailNamingTheFileAndTheEntry) {
    // The entry named in the message is counted from 0 by its place in the text, not by its
    // header: in "<txt0>fine<ab>short header" the second entry is at fault, so the message says
    // entry 1.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"<txt0>fine<ab>short header", "entry 1"}, {"<txt0>fine<txt>no number", "entry 1"},
        {"<txtx>not a number", "entry 0"},         {"<txt99999999999>too big", "entry 0"},
        {"<txt1 2>two numbers", "entry 0"},        {"<txt0 no closing mark", "entry 0"},
    };
    for (const auto& c : cases) {
        // Caught by hand because the message is checked too. A call that returns normally has to
        // be reported as a failure here, and an exception of another type leaves the loop and
        // fails the test.
        try {
            LanguageData::parseTable(c.text, "text/general_eng.txt");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("text/general_eng.txt"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}

// Makes one asset per text. The place in the list is the language number that selects it.
std::vector<AssetRef<TextAsset>> tables(std::initializer_list<const char*> texts) {
    std::vector<AssetRef<TextAsset>> out;
    for (const char* text : texts) out.emplace_back(std::make_shared<TextAsset>(text));
    return out;
}

class LanguageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        test::usePrefsOfThisTest();
        test::resetSettingsStatics();
    }
    void TearDown() override { test::resetSettingsStatics(); }

    // A scene with a LanguageData object being loaded, over three languages.
    void loadScene(std::vector<AssetRef<TextAsset>> general, std::vector<AssetRef<TextAsset>> loading) {
        // Replaces the previous scene before the new component loads, so whatever carries over
        // between two loads does so through the statics or the store.
        scene = std::make_unique<Scene>("scene");
        auto data = std::make_unique<LanguageData>();
        // Both lists are filled before the component is added, since adding it runs the load.
        data->languages = std::move(general);
        data->TextHintsData = std::move(loading);
        scene->create("Language").addComponent(std::move(data));
    }
    void loadThreeLanguages() {
        // The tag is just the first three characters: "<t_e0>" has the tag "t_e" and the number 0.
        // Languages 0, 1 and 2 are English, Russian and Ukrainian.
        loadScene(tables({"<t_e0>Play<t_e1>Quit", "<t_r0>Играть<t_r1>Выход", "<t_u0>Грати<t_u1>Вихід"}),
                  tables({"<h_e0>Tip<h_e1>Ready", "<h_r0>Совет<h_r1>Готово", "<h_u0>Порада<h_u1>Готово"}));
    }

    std::unique_ptr<Scene> scene;
};

TEST_F(LanguageDataTest, AnEmptyStoreGivesEnglish) {
    loadThreeLanguages();
    EXPECT_EQ(LanguageData::loadLanguageID, 0);
    EXPECT_EQ(LanguageData::GetTranslationById(1, 0), "Quit");
    // The second argument chooses the table: 1 reads the loading hints.
    EXPECT_EQ(LanguageData::GetTranslationById(0, 1), "Tip");
}

TEST_F(LanguageDataTest, TheStoredLanguageIsReadOnlyWhileNoneIsChosen) {
    Prefs::SetInt("choosenLanguageId", 2);
    loadThreeLanguages();
    EXPECT_EQ(LanguageData::GetTranslationById(0, 0), "Грати");
    // A language picked during the run wins over the store at the next scene.
    LanguageData::loadLanguageID = 1;
    // The store still holds 2, so the Russian text can only come from the language set in the
    // static.
    loadThreeLanguages();
    EXPECT_EQ(LanguageData::GetTranslationById(0, 0), "Играть");
    EXPECT_EQ(LanguageData::GetTranslationById(1, 1), "Готово");
}

TEST_F(LanguageDataTest, LookUpsGoByPositionNotByTheHeaderNumber) {
    loadScene(tables({"<txt5>five<txt6>six<txt7>seven"}), tables({"<hnt9>tip"}));
    EXPECT_EQ(LanguageData::GetTranslationById(0, 0), "five");
    EXPECT_EQ(LanguageData::GetTranslationById(2, 0), "seven");
    EXPECT_EQ(LanguageData::GetTranslationById(0, 1), "tip");
    // 5 is the header number of the first entry, but the table has only positions 0 to 2.
    EXPECT_THROW(LanguageData::GetTranslationById(5, 0), IndexError);
}

TEST_F(LanguageDataTest, AnyGroupButOneReadsTheGeneralTexts) {
    loadThreeLanguages();
    for (const int32_t group : {0, 2, -1, 7}) EXPECT_EQ(LanguageData::GetTranslationById(1, group), "Quit") << group;
    EXPECT_EQ(LanguageData::GetTranslationById(1, 1), "Ready");
}

TEST_F(LanguageDataTest, LookUpsOutsideTheTableFail) {
    // Has to come before the load, while the tables are still empty from the reset.
    EXPECT_THROW(LanguageData::GetTranslationById(0, 0), IndexError) << "no table loaded yet";
    loadThreeLanguages();
    // Both tables have two entries, so 2 is the first position past the end.
    for (const int32_t id : {2, -1, 100}) {
        EXPECT_THROW(LanguageData::GetTranslationById(id, 0), IndexError) << id;
        EXPECT_THROW(LanguageData::GetTranslationById(id, 1), IndexError) << id;
    }
}

TEST_F(LanguageDataTest, QuittingStoresTheLanguage) {
    loadThreeLanguages();
    LanguageData::loadLanguageID = 2;
    scene->applicationQuit();
    // The fallback 0 differs from the expected 2, so a key that was not written fails the check.
    EXPECT_EQ(Prefs::GetInt("choosenLanguageId", 0), 2);
}

// A failing table stops the creation step where it fails; the statics keep what
// they held before that step.
TEST_F(LanguageDataTest, AFailedLoadKeepsThePreviousTables) {
    loadThreeLanguages();
    // Copies, because the loop puts these tables back before each case; the last case replaces the
    // general one.
    const Parts general = LanguageData::defaultData;
    const Parts loading = LanguageData::LoadingHintsData;
    // The general table is loaded before the loading hints. A fault in it therefore leaves both
    // statics alone, while a missing hints table shows up only after the general one has been
    // replaced. The malformed table begins with a good entry that must not appear either: the
    // static changes only once the whole table has been parsed.
    const struct {
        const char* name;
        std::vector<AssetRef<TextAsset>> general;
        std::vector<AssetRef<TextAsset>> loading;
        bool generalReplaced;
    } cases[] = {
        {"malformed general table", tables({"<txt0>ok<x>bad"}), tables({"<hnt0>new tip"}), false},
        {"no general table for the language", {}, tables({"<hnt0>new tip"}), false},
        {"general table not set", {AssetRef<TextAsset>()}, tables({"<hnt0>new tip"}), false},
        {"no loading table for the language", tables({"<txt0>new play"}), {}, true},
    };
    for (const auto& c : cases) {
        LanguageData::defaultData = general;
        LanguageData::LoadingHintsData = loading;
        LogCapture log;
        loadScene(c.general, c.loading);
        EXPECT_EQ(log.errorCount(), 1) << c.name;
        // The hints are the later of the two steps, so a failure in either one leaves them as they
        // were.
        EXPECT_EQ(LanguageData::LoadingHintsData, loading) << c.name;
        if (c.generalReplaced) {
            EXPECT_EQ(LanguageData::GetTranslationById(0, 0), "new play") << c.name;
        } else {
            EXPECT_EQ(LanguageData::defaultData, general) << c.name;
        }
    }
}

} // namespace
} // namespace deeper
