/*
 * Runs decodeUtf8 over a table of byte strings and compares the UTF-32 result, where malformed
 * input must come out as U+FFFD instead of stopping the decoding.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace deeper {
namespace {

TEST(Utf8, DecodesTextAndReplacesEveryMalformedSequence) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    // A malformed sequence gives one replacement, however many bytes it spans: E2 80 at the end
    // yields a single U+FFFD. A byte that cannot continue a sequence is decoded afresh, so D0
    // followed by z keeps the z.
    const Case cases[] = {
        {"ascii", "door", U"door"},
        {"cyrillic", "Дверь", U"Дверь"},
        {"ukrainian letters", "їґє", U"їґє"},
        {"four bytes", "\xF0\x9F\x94\xA6", U"\U0001F526"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"cut sequence resumes at the next byte", "a\xD0z", U"a\uFFFDz"},
        {"overlong", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead", "\xFF", U"\uFFFD"},
        {"cut at the end", "ok\xE2\x80", U"ok\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.what;
}

} // namespace
} // namespace deeper
