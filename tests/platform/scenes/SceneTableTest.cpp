/*
 * Parses scene tables from JSON text held in the test and checks both the lookup of a file by
 * number and the refusal of malformed tables. The second argument of parse only names the source
 * for error messages.
 */
#include "platform/scenes/SceneTable.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

TEST(SceneTable, MapsNumbersToSceneFiles) {
    const SceneTable table = SceneTable::parse(
        R"({"scenes": {"0": "scenes/menu.json", "2": "scenes/level.json", "-1": "scenes/odd.json"}})", "scenes.json");
    // ASSERT because the next line dereferences the result; an unknown number gives null, as 3
    // does below.
    ASSERT_NE(table.fileFor(2), nullptr);
    EXPECT_EQ(*table.fileFor(2), "scenes/level.json");
    EXPECT_EQ(*table.fileFor(-1), "scenes/odd.json");
    EXPECT_EQ(table.fileFor(3), nullptr);
}

TEST(SceneTable, BadTablesNameTheFileAndTheEntry) {
    // The cases go from broken JSON through a wrong shape to single bad entries: 99999999999 is a
    // whole number but exceeds 32 bits.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"scene": {}})", "a scene table is"},
        {R"({"scenes": ["a"]})", "a scene table is"},
        {R"({"scenes": {"two": "scenes/level.json"}})", "\"two\""},
        {R"({"scenes": {"1.5": "scenes/level.json"}})", "\"1.5\""},
        {R"({"scenes": {"99999999999": "scenes/level.json"}})", "\"99999999999\""},
        {R"({"scenes": {"2": 7}})", "\"2\""},
        {R"({"scenes": {"2": ""}})", "\"2\""},
    };
    for (const auto& c : cases) {
        try {
            SceneTable::parse(c.text, "scenes/scenes.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("scenes/scenes.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace deeper
