/*
 * Feeds small notes files, given as strings, to StoryNotesFile::parse and checks what comes back.
 * The result holds either the notes of each language, at 0 for English, 1 for Russian and 2 for
 * Ukrainian, or an error with a line number and a message. notesFor then fills a language's gaps
 * from English, and describe turns an error into one line of text. The second argument of parse is
 * the number of pictures, so a count of 2 allows {0} and {1}.
 */
#include "menus/StoryNotesFile.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

// Text before the first header is dropped, and so is a remark after the language code. A body runs
// up to the next header and keeps its line break, which is why only the last note ends without
// one.
TEST(StoryNotesFile, LanguagesMayBeInterleavedAndEachKeepsItsOwnNumbers) {
    const auto result = StoryNotesFile::parse("preamble ignored\n"
                                              "<not0 eng>First{0}caption\n"
                                              "<not0 rus>Первая{1}подпись\n"
                                              "<not1 eng remark after the code>Second\n"
                                              "<not0 ukr>Перша ґанок, з’їзд{0}",
                                              2);
    // GoogleTest evaluates the streamed message only when the assertion fails, so the error is not
    // touched on success.
    ASSERT_TRUE(result.ok()) << result.error->message;
    ASSERT_EQ(result.languages[0].size(), 2u);
    EXPECT_EQ(result.languages[0][0], (storyHint{"First{0}caption\n", 0}));
    EXPECT_EQ(result.languages[0][1], (storyHint{"Second\n", 1}));
    EXPECT_EQ(result.languages[1], (std::vector<storyHint>{{"Первая{1}подпись\n", 0}}));
    EXPECT_EQ(result.languages[2], (std::vector<storyHint>{{"Перша ґанок, з’їзд{0}", 0}}));
}

// The gap is filled note by note: Ukrainian keeps its own 0 and 1 and takes only note 2 from
// English. The headers here follow the text directly, so they need not start a line.
TEST(StoryNotesFile, ANoteMissingInOneLanguageIsShownInEnglish) {
    const auto result =
        StoryNotesFile::parse("<not0 eng>one<not1 eng>two<not2 eng>three<not0 ukr>один<not1 ukr>два", 0);
    ASSERT_TRUE(result.ok());
    const std::vector<storyHint> ukrainian = result.notesFor(2);
    ASSERT_EQ(ukrainian.size(), 3u);
    EXPECT_EQ(ukrainian[1].text, "два");
    EXPECT_EQ(ukrainian[2], (storyHint{"three", 2}));
    EXPECT_EQ(result.notesFor(1).size(), 3u) << "a language with no notes at all reads the English ones";
    EXPECT_EQ(result.notesFor(7).size(), 3u) << "an unknown language index reads English";
}

TEST(StoryNotesFile, AFaultAnywhereRefusesTheWholeFileNamingItsLine) {
    const struct {
        const char* name;
        const char* file;
        int line;
        const char* says;
    } cases[] = {
        {"unclosed header", "<not0 eng>fine\n<not1 eng no close", 2, "not closed with \">\""},
        {"unclosed picture block", "<not0 eng>a\nb {1 and on", 2, "not closed with \"}\""},
        {"picture block closed only in the next note", "<not0 eng>a {1\n<not1 eng>b}", 1, "not closed"},
        {"unknown block", "<not0 eng>\n\n{map}text", 3, "unknown block {map}"},
        {"negative picture", "<not0 eng>{-1}text", 1, "unknown block"},
        {"picture that does not exist", "<not0 eng>{0}ok\n<not1 eng>\n{2}", 3, "picture 2 does not exist"},
        {"stray closing brace", "<not0 eng>text}", 1, "\"}\" with no \"{\""},
        {"stray closing brace after a picture", "<not0 eng>{0}cap}tion", 1, "\"}\" with no \"{\""},
        {"stray closing angle bracket", "<not0 eng>text\n> more", 2, "\">\" in the text"},
        {"unknown language", "<not0 eng>a\n<not0 deu>b", 2, "story hints language error"},
        {"no language", "<not0>a", 1, "language code"},
        {"short tag", "<n0 eng>a", 1, "no note number"},
        {"tag without a number", "<note eng>a", 1, "no note number"},
        {"number with a sign", "<not+0 eng>a", 1, "no note number"},
        {"huge number", "<not99999999999 eng>a", 1, "no note number"},
        {"number skipped", "<not0 eng>a\n<not2 eng>b", 2, "out of order"},
        {"number repeated", "<not0 eng>a\n<not1 eng>b\n<not1 eng>c", 3, "out of order"},
        {"first number not zero", "<not1 rus>b", 1, "out of order"},
    };
    for (const auto& c : cases) {
        const auto result = StoryNotesFile::parse(c.file, 2);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error->line, c.line) << c.name << ": " << result.error->message;
        EXPECT_NE(result.error->message.find(c.says), std::string::npos) << c.name << ": " << result.error->message;
        // Notes read before the fault are dropped too, so a caller cannot end up with half a
        // story.
        for (const auto& language : result.languages) EXPECT_TRUE(language.empty()) << c.name;
    }
}

TEST(StoryNotesFile, EdgesOfTheMarkupThatAreFine) {
    // The escape \xBF ends before the "n" because that is no hexadecimal digit; a text starting
    // with a to f would be drawn into it. The tag of three Cyrillic letters takes six bytes and is
    // accepted just as "not" is.
    const struct {
        const char* name;
        const char* file;
        size_t notes;
    } cases[] = {
        {"empty file", "", 0},
        {"preamble only, with a byte-order mark", "\xEF\xBB\xBFnotes of the facility", 0},
        {"body starting with a picture", "<not0 eng>{1}after", 1},
        {"body ending with a picture", "<not0 eng>before{0}", 1},
        {"empty body", "<not0 eng>", 1},
        {"tag of Cyrillic letters", "<ЗАП0 eng>a", 1},
        {"several pictures", "<not0 eng>a{0}b{1}c{0}", 1},
    };
    for (const auto& c : cases) {
        const auto result = StoryNotesFile::parse(c.file, 2);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error->message;
        EXPECT_EQ(result.languages[0].size(), c.notes) << c.name;
    }
}

TEST(StoryNotesFile, AFaultIsDescribedWithFileAndLine) {
    const auto result = StoryNotesFile::parse("<not0 eng>\n{5}", 1);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(StoryNotesFile::describe(*result.error, "text/notes.txt"),
              "text/notes.txt:2: picture 5 does not exist (the notes have 1 picture)");
}

} // namespace
} // namespace deeper
