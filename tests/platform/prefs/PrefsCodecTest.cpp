#include "platform/prefs/PrefsCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace deeper {
namespace {

PrefsEntries sample() {
    return {{"XSense", 120.5f},
            {"MSAA", int32_t{2}},
            {"", int32_t{7}},
            {"with space and %25 and\nline", -0.1f},
            {"\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA", std::numeric_limits<int32_t>::min()},
            {"max", std::numeric_limits<int32_t>::max()},
            {"tiny", std::numeric_limits<float>::denorm_min()},
            {"big", std::numeric_limits<float>::max()}};
}

TEST(PrefsCodec, RoundTripsEveryKeyAndValueExactly) {
    const PrefsEntries entries = sample();
    std::string error;
    auto decoded = PrefsCodec::decode(PrefsCodec::encode(entries), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, entries);
}

TEST(PrefsCodec, EmptyStoreRoundTrips) {
    std::string error;
    auto decoded = PrefsCodec::decode(PrefsCodec::encode({}), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_TRUE(decoded->empty());
}

// Whatever point a write or a copy stopped at, the file is refused as a whole.
TEST(PrefsCodec, EveryTruncationIsRejected) {
    const std::string full = PrefsCodec::encode(sample());
    for (size_t length = 0; length < full.size(); ++length) {
        std::string error;
        EXPECT_FALSE(PrefsCodec::decode(std::string_view(full).substr(0, length), error)) << "length " << length;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PrefsCodec, RejectsDamagedFiles) {
    const std::string good = PrefsCodec::encode({{"a", int32_t{5}}, {"b", 1.5f}});
    auto flip = [&](char from, char to) {
        std::string damaged = good;
        damaged[damaged.find(from)] = to;
        return damaged;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not ours", "XSense=120\n"},
        {"a digit changed", flip('5', '6')},
        {"a kind changed", flip('i', 'f')},
        {"bytes after the end", good + "i c 1\n"},
        {"oversized", std::string(PrefsCodec::kMaxFileBytes + 1, 'x')},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PrefsCodec::decode(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// A file framed the way the writer frames it, with a matching check line, around
// hand-written entry lines.
std::string framed(const std::string& lines, size_t count) {
    const std::string body = "deeper-prefs 1\n" + lines;
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : body) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char check[40];
    std::snprintf(check, sizeof check, "end %zu %08x\n", count, ~crc);
    return body + check;
}

TEST(PrefsCodec, FramedHandWrittenFileIsAccepted) {
    std::string error;
    auto decoded = PrefsCodec::decode(framed("i a 1\nf b%20c 2.5\n", 2), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, (PrefsEntries{{"a", int32_t{1}}, {"b c", 2.5f}}));
}

// Lines that a damaged or hostile file could hold behind a correct check line: the
// parser must refuse them by their content, not by the checksum.
TEST(PrefsCodec, RejectsBadEntriesEvenWithAMatchingCheckLine) {
    const struct {
        const char* lines;
        size_t count;
    } cases[] = {
        {"i a 2147483648\n", 1}, // beyond 32 bits
        {"i a 12x\n", 1},        // trailing junk
        {"i a \n", 1},           // no value
        {"f a one\n", 1},        // not a float
        {"s a 1\n", 1},          // unknown kind
        {"i a%4 1\n", 1},        // cut escape
        {"i a%zz 1\n", 1},       // not hex
        {"i a\tb 1\n", 1},       // raw control byte in a key
        {"i a 1\ni a 2\n", 2},   // duplicate key
        {"ia 1\n", 1},           // no separator
        {"i a 1\n", 2},          // count does not match
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PrefsCodec::decode(framed(c.lines, c.count), error)) << c.lines;
    }
}

} // namespace
} // namespace deeper
