// The shipped story: every language complete, every page with a picture, and each
// translation written in its own alphabet.

#include "menus/StoryNotesFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace deeper {
namespace {

// The pictures the notes menu carries (prefabs/menus/story_notes.json).
constexpr int kPictures = 13;

// Read as binary so that line ends and UTF-8 bytes arrive unchanged. A file that cannot be opened
// gives an empty string, which parses without error, so the tests notice it only by the notes and
// letters they then miss.
std::string shippedNotes() {
    std::ifstream in(DEEPER_SOURCE_DIR "/data/text/notes.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The picture numbers of a page, in order.
std::vector<int> pictures(const std::string& body) {
    // stoi stops at the closing brace, so "a{0}b{12}" gives 0 and 12. It would throw on a block
    // without a number, so only text that parse has accepted may come here.
    std::vector<int> out;
    for (size_t at = body.find('{'); at != std::string::npos; at = body.find('{', at + 1)) {
        out.push_back(std::stoi(body.substr(at + 1)));
    }
    return out;
}

// Steps through the letters two bytes at a time, so each must take exactly two bytes in UTF-8. The
// curly apostrophe takes three and is searched for separately.
bool contains(const std::string& text, const char* utf8Letters) {
    std::string letters(utf8Letters);
    for (size_t i = 0; i + 1 < letters.size(); i += 2) {
        if (text.find(letters.substr(i, 2)) != std::string::npos) return true;
    }
    return false;
}

TEST(ShippedStoryNotes, EveryLanguageTellsTheWholeStoryWithThePicturesInTheSamePlaces) {
    const auto notes = StoryNotesFile::parse(shippedNotes(), kPictures);
    ASSERT_TRUE(notes.ok()) << StoryNotesFile::describe(*notes.error, "text/notes.txt");
    const auto& english = notes.languages[0];
    ASSERT_GE(english.size(), 30u);
    std::set<int> used;
    // The sizes are compared first, and fatally, because the next loop uses the English index in
    // each language.
    for (int language = 1; language < StoryNotesFile::kLanguages; ++language) {
        ASSERT_EQ(notes.languages[static_cast<size_t>(language)].size(), english.size()) << "language " << language;
    }
    for (size_t i = 0; i < english.size(); ++i) {
        const std::vector<int> shown = pictures(english[i].text);
        EXPECT_FALSE(shown.empty()) << "note " << i << " has no picture";
        used.insert(shown.begin(), shown.end());
        for (int language = 1; language < StoryNotesFile::kLanguages; ++language) {
            EXPECT_EQ(pictures(notes.languages[static_cast<size_t>(language)][i].text), shown)
                << "note " << i << " in language " << language;
        }
    }
    // parse refuses picture numbers of 13 and above, so 13 different ones can only be 0 to 12
    // without a gap.
    EXPECT_EQ(used.size(), static_cast<size_t>(kPictures)) << "every picture the menu carries is shown somewhere";
}

TEST(ShippedStoryNotes, TheTranslationsKeepToTheirOwnAlphabets) {
    const auto notes = StoryNotesFile::parse(shippedNotes(), kPictures);
    ASSERT_TRUE(notes.ok());
    // Letters only Russian has, and letters only Ukrainian has (two bytes each in UTF-8).
    const char* russianOnly = "ыЫэЭъЪёЁ";
    const char* ukrainianOnly = "іІїЇєЄґҐ";
    for (const storyHint& note : notes.languages[1]) {
        EXPECT_FALSE(contains(note.text, ukrainianOnly)) << "Russian note " << note.id;
    }
    // A short note may lack some of these letters, so they are looked for in all the Ukrainian
    // notes together. This also fails if there are no Ukrainian notes, when the loop above checks
    // nothing.
    std::string allUkrainian;
    for (const storyHint& note : notes.languages[2]) {
        EXPECT_FALSE(contains(note.text, russianOnly)) << "Ukrainian note " << note.id;
        EXPECT_EQ(note.text.find('\''), std::string::npos)
            << "Ukrainian note " << note.id << " uses a typewriter apostrophe";
        allUkrainian += note.text;
    }
    for (const char* letter : {"Ґ", "Є", "І", "Ї", "’"}) {
        EXPECT_NE(allUkrainian.find(letter), std::string::npos) << letter;
    }
}

} // namespace
} // namespace deeper
