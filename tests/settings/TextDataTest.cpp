// Checks of the shipped texts: every language has every entry, in the format the
// game reads, and the ids scene authors look up in data/text/README.md are right.
#include "settings/GlobalSettings.h"
#include "settings/InsructionsTranslator.h"
#include "settings/LanguageData.h"
#include "settings/SettingsComponents.h"

#include "SettingsTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TextAsset.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace deeper {
namespace {

const char* const kLanguages[] = {"eng", "rus", "ukr"};

// A file that can't be opened records a failure but doesn't stop the test, and the caller gets an
// empty string. Binary mode keeps the line ends as shipped.
std::string readShipped(const std::string& path) {
    std::ifstream in(test::shippedData() / path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Group "general" and language "rus" give text/general_rus.txt, parsed by the same function the
// game's class offers.
std::vector<LanguageData::textPart> shippedTable(const std::string& group, const char* language) {
    const std::string path = "text/" + group + "_" + language + ".txt";
    return LanguageData::parseTable(readShipped(path), path);
}

// The carriage return counts too, since readShipped doesn't translate Windows line ends.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

TEST(ShippedTexts, EveryLanguageHasEveryEntryInOrder) {
    const struct {
        const char* group;
        size_t atLeast;
    } groups[] = {{"general", 25}, {"loading", 4}};
    for (const auto& g : groups) {
        // English sets the count the other languages must match. The lower bound is needed because
        // tables that all came out empty would still be equal.
        const size_t count = shippedTable(g.group, "eng").size();
        EXPECT_GE(count, g.atLeast) << g.group;
        for (const char* language : kLanguages) {
            const auto table = shippedTable(g.group, language);
            EXPECT_EQ(table.size(), count) << g.group << " " << language;
            for (size_t i = 0; i < table.size(); ++i) {
                // The id must equal the position, as the tests below use the one for the other
                // when they index a table.
                EXPECT_EQ(table[i].id, static_cast<int32_t>(i)) << g.group << " " << language;
            }
        }
    }
}

// Texts followed directly by a number end with their own space; no other text has
// white space at either end (a stray line break would show on screen).
TEST(ShippedTexts, OnlyPrefixTextsCarryEdgeSpace) {
    // Positions in the general table only; in the loading table the same numbers get no exception.
    const std::set<size_t> prefixes = {7, 8, 9, 24, 63};
    for (const char* group : {"general", "loading"}) {
        for (const char* language : kLanguages) {
            const auto table = shippedTable(group, language);
            for (size_t i = 0; i < table.size(); ++i) {
                std::string text = table[i].text;
                const bool prefix = std::string(group) == "general" && prefixes.count(i) > 0;
                SCOPED_TRACE(std::string(group) + " " + language + " " + std::to_string(i) + ": \"" + text + "\"");
                if (prefix) {
                    // An ASSERT, because back() and pop_back() need at least one character.
                    ASSERT_FALSE(text.empty());
                    EXPECT_EQ(text.back(), ' ');
                    // Takes off exactly one space, so the edge check below still fails on a text
                    // that ends in two.
                    text.pop_back();
                }
                // Also catches a prefix text that was nothing but its space.
                ASSERT_FALSE(text.empty());
                EXPECT_FALSE(isSpace(text.front()) || isSpace(text.back()));
                EXPECT_EQ(text.find('\n'), std::string::npos);
            }
        }
    }
}

TEST(ShippedTexts, TheInstructionsHaveAHeadingAndABodyPerLanguage) {
    const std::string text = TextAsset(readShipped("text/instructions.txt")).text();
    // Three sections need two separators. A slash inside a heading or body would raise the count
    // and shift the sections after it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '/'), 2) << "one section per language";
    for (int32_t language = 0; language < 3; ++language) {
        // Cuts the text with the game's own splitter, so the checks see the heading and body as it
        // would hand them out.
        const auto section = InsructionsTranslator::sectionFor(text, language, "text/instructions.txt");
        const std::string& heading = section.heading;
        const std::string& body = section.body;
        EXPECT_FALSE(heading.empty() || isSpace(heading.front()) || isSpace(heading.back())) << heading;
        EXPECT_FALSE(body.empty() || isSpace(body.front()) || isSpace(body.back())) << body;
        EXPECT_EQ(std::count(body.begin(), body.end(), '#'), 0) << "the body would be cut there";
    }
}

// The README's id tables are what scene authors go by.
TEST(ShippedTexts, TheReadmeListsTheRealIds) {
    std::stringstream readme(readShipped("text/README.md"));
    std::map<std::string, std::map<int, std::string>> listed; // group -> id -> English
    std::string group;
    for (std::string line; std::getline(readme, line);) {
        // A heading for one of the two groups opens it and any other second-level heading closes
        // it, so tables elsewhere in the README are passed over.
        if (line.rfind("## General texts", 0) == 0) group = "general";
        else if (line.rfind("## Loading-screen texts", 0) == 0) group = "loading";
        else if (line.rfind("## ", 0) == 0) group.clear();
        // Only rows whose first cell starts with a digit count, which leaves out the column titles
        // and the dashes under them. The length test comes first because line[2] is read.
        if (group.empty() || line.size() < 3 || line.rfind("| ", 0) != 0 ||
            !std::isdigit(static_cast<unsigned char>(line[2])))
            continue;
        // In "| 24 | X (*prefix*) | Y |" second is 4 and third is 19, so the id is the 2
        // characters from position 2 and the English text the 12 from position 7. Erasing the mark
        // leaves "X".
        const size_t second = line.find(" | ", 2);
        const size_t third = line.find(" | ", second + 3);
        std::string english = line.substr(second + 3, third - second - 3);
        if (const size_t mark = english.find(" (*prefix*)"); mark != std::string::npos) english.erase(mark);
        // A repeated id overwrites the earlier row, so it adds nothing to the size compared below.
        listed[group][std::stoi(line.substr(2, second - 2))] = english;
    }
    for (const char* g : {"general", "loading"}) {
        const auto table = shippedTable(g, "eng");
        ASSERT_EQ(listed[g].size(), table.size()) << g;
        for (const auto& [id, english] : listed[g]) {
            // The ids are distinct and as many as the entries, so once each is below the size they
            // cover the table with no gap. It also guards the index on the next line.
            ASSERT_LT(static_cast<size_t>(id), table.size()) << g;
            // The README shows the closing space of a prefix text by its mark, so the space is
            // trimmed before comparing.
            std::string text = table[static_cast<size_t>(id)].text;
            while (!text.empty() && text.back() == ' ') text.pop_back();
            EXPECT_EQ(english, text) << g << " " << id;
        }
    }
}

// The settings objects as scene data writes them, over the shipped texts.
TEST(ShippedTexts, ASceneFileWithTheSettingsObjectsLoadsTheChosenLanguage) {
    // The preferences file has to be switched before SetInt below, or the language choice would be
    // written to whichever file was set before.
    test::usePrefsOfThisTest();
    test::resetSettingsStatics();
    registerSettingsComponents();
    ui::registerUiComponents();
    // The data root is shared by the whole test program, so it is kept here and put back at the
    // end.
    const auto savedRoot = Assets::dataRoot();
    Assets::setDataRoot(test::shippedData());
    auto pipeline = std::make_shared<RenderPipelineSettings>();
    // Stored under the path that the scene's pipelineCc field names, so the scene works on this
    // very object and the test can read the result from it.
    Assets::put<RenderPipelineSettings>("render/test_pipeline.json", pipeline);
    // Index 1 is the second path in each of the scene's lists, the Russian one.
    Prefs::SetInt("choosenLanguageId", 1);

    const std::string sceneText = R"({"objects": [{"name": "Settings", "components": [
        {"type": "GlobalSettings", "fields": {"pipelineCc": "render/test_pipeline.json"}},
        {"type": "LanguageData", "fields": {
            "languages": ["text/general_eng.txt", "text/general_rus.txt", "text/general_ukr.txt"],
            "TextHintsData": ["text/loading_eng.txt", "text/loading_rus.txt", "text/loading_ukr.txt"]}}]},
        {"name": "Back", "components": [{"type": "Label"}, {"type": "TextIdentificator", "fields": {"idOfText": 11}}]}]})";
    auto scene = loadSceneJson(sceneText, "scenes/test.json");
    // The label has no text in the scene data; it gets entry 11 of the chosen language through the
    // TextIdentificator beside it.
    scene->runStarts();
    EXPECT_EQ(scene->find("Back")->getComponent<ui::Label>()->text, "Назад");
    // The second argument picks the table: 0 the general texts, 1 the loading texts. Entry 24 is a
    // prefix text, so its closing space must survive loading.
    EXPECT_EQ(LanguageData::GetTranslationById(24, 0), "Уровень ");
    EXPECT_EQ(LanguageData::GetTranslationById(1, 1), "Готово. Коснитесь экрана, чтобы продолжить.");
    // Only the language was stored in the preferences, so these are the values reached without any
    // saved graphics choice.
    EXPECT_EQ(pipeline->msaaSampleCount(), 4);
    EXPECT_EQ(pipeline->renderScale(), 0.5f);

    // The scene goes before the assets and statics that its components were using. The checks
    // above are EXPECTs, so a failed one still gets to this cleanup.
    scene.reset();
    Assets::clear();
    Assets::setDataRoot(savedRoot);
    test::resetSettingsStatics();
}

} // namespace
} // namespace deeper
