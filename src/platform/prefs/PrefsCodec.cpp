/*
 * Turns the preferences map into text and back. Encoding writes a header line, one line for each
 * entry, and a closing line with the entry count and a CRC-32 of everything before it. Decoding
 * walks the lines in the same order and hands back entries only once the closing line agrees; on
 * failure it returns nothing and leaves a reason in the error string. Keys are escaped so that
 * spaces and line breaks can serve as separators.
 */
#include "platform/prefs/PrefsCodec.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace deeper {
namespace {

constexpr std::string_view kHeader = "deeper-prefs 1\n";

// The reflected CRC-32, one bit at a time. A different polynomial, start value or final inversion
// would make files already written fail their check.
uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set, else zero, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Takes an unsigned byte, since as a signed char a UTF-8 byte could be negative and be escaped
// too. "a b%" is stored as "a%20b%25".
bool needsEscape(unsigned char c) { return c <= 0x20 || c == 0x7F || c == '%'; }

void appendKey(std::string& out, std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (needsEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> readKey(std::string_view token) {
    std::string key;
    for (size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c != '%') {
            if (needsEscape(static_cast<unsigned char>(c))) return std::nullopt;
            key += c;
            continue;
        }
        // Both digits must lie inside the token: "%41" passes with i + 2 = 2 and size 3, "%4"
        // fails.
        if (i + 2 >= token.size()) return std::nullopt;
        const int high = hexDigit(token[i + 1]);
        const int low = hexDigit(token[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return key;
}

template <class T>
std::optional<T> readNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12x" fails, as does a number out of range for T.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

template <class T>
void appendNumber(std::string& out, T value) {
    std::array<char, 64> buffer{};
    // to_chars ignores the locale and writes the shortest text that reads back as the same float,
    // so values survive the round trip.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

std::string hex8(uint32_t value) {
    std::array<char, 9> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%08x", value);
    return buffer.data();
}

// One "k key value" line, without its line break.
bool readEntry(std::string_view line, PrefsEntries& entries, std::string& error) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // The kind is a single character, so the first space must be at index 1. An empty key still
    // parses: its two spaces are at indexes 1 and 2, which leaves an empty key token.
    if (second == std::string_view::npos || first != 1) {
        error = "a line is not \"kind key value\"";
        return false;
    }
    const std::string_view keyToken = line.substr(2, second - 2);
    const std::string_view valueText = line.substr(second + 1);
    auto key = readKey(keyToken);
    if (!key) {
        error = "a key is badly escaped";
        return false;
    }
    if (key->size() > PrefsCodec::kMaxKeyBytes) {
        error = "a key is too long";
        return false;
    }
    std::optional<PrefsValue> value;
    if (line[0] == 'i') {
        if (auto number = readNumber<int32_t>(valueText)) value = *number;
    } else if (line[0] == 'f') {
        if (auto number = readNumber<float>(valueText)) value = *number;
    } else {
        error = "unknown value kind";
        return false;
    }
    if (!value) {
        error = "the value of a key is not a number of its kind";
        return false;
    }
    if (!entries.emplace(std::move(*key), *value).second) {
        error = "a key appears twice";
        return false;
    }
    return true;
}

} // namespace

std::string PrefsCodec::encode(const PrefsEntries& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        out += std::holds_alternative<int32_t>(value) ? "i " : "f ";
        appendKey(out, key);
        out += ' ';
        if (const auto* i = std::get_if<int32_t>(&value)) {
            appendNumber(out, *i);
        } else {
            appendNumber(out, std::get<float>(value));
        }
        out += '\n';
    }
    // Taken before the closing line is appended, because decode() sums the bytes up to the start
    // of that line.
    const uint32_t sum = crc32(out);
    out += "end ";
    appendNumber(out, entries.size());
    out += ' ';
    out += hex8(sum);
    out += '\n';
    return out;
}

std::optional<PrefsEntries> PrefsCodec::decode(std::string_view bytes, std::string& error) {
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is too large";
        return std::nullopt;
    }
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        error = "not a preferences file";
        return std::nullopt;
    }
    PrefsEntries entries;
    size_t pos = kHeader.size();
    while (true) {
        const size_t eol = bytes.find('\n', pos);
        if (eol == std::string_view::npos) {
            error = "the file is truncated";
            return std::nullopt;
        }
        const std::string_view line = bytes.substr(pos, eol - pos);
        // A valid entry has a space as its second character, so it can't be mistaken for this
        // line.
        if (line.substr(0, 4) == "end ") {
            const std::string_view rest = line.substr(4);
            const size_t space = rest.find(' ');
            const auto count = readNumber<size_t>(rest.substr(0, space));
            // The test for a missing space comes first, because npos + 1 wraps to 0.
            const bool sumOk =
                space != std::string_view::npos && rest.substr(space + 1) == hex8(crc32(bytes.substr(0, pos)));
            if (!count || *count != entries.size() || !sumOk) {
                error = "the file is damaged (its check line does not match)";
                return std::nullopt;
            }
            if (eol + 1 != bytes.size()) {
                error = "the file has bytes after its end";
                return std::nullopt;
            }
            return entries;
        }
        // Tested after the closing line, so a file with exactly kMaxEntries entries is still
        // accepted.
        if (entries.size() >= kMaxEntries) {
            error = "the file has too many keys";
            return std::nullopt;
        }
        if (!readEntry(line, entries, error)) return std::nullopt;
        pos = eol + 1;
    }
}

} // namespace deeper
