/*
 * Turns a key's written name into a KeyCode, ignoring case. The forms are tried in order: a single
 * letter or digit, the name table, f1 to f12, and last a plain decimal code. Text that fits none
 * of them gives nullopt.
 */
#include "platform/input/KeyCode.h"

#include <cctype>
#include <charconv>
#include <string>

namespace deeper {
namespace {

struct NamedKey {
    const char* name;
    KeyCode code;
};

constexpr NamedKey kNames[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"insert", KeyCode::Insert},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"pageup", KeyCode::PageUp},
    {"pagedown", KeyCode::PageDown},
    {"rightshift", KeyCode::RightShift},
    {"leftshift", KeyCode::LeftShift},
    {"rightcontrol", KeyCode::RightControl},
    {"leftcontrol", KeyCode::LeftControl},
    {"rightalt", KeyCode::RightAlt},
    {"leftalt", KeyCode::LeftAlt},
    {"mouse0", KeyCode::Mouse0},
    {"mouse1", KeyCode::Mouse1},
    {"mouse2", KeyCode::Mouse2},
};

} // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // The cast relies on letters and digits having their ASCII value as KeyCode. This test comes
    // before the numeric one, so "5" is the digit key, code 53, and code 5 has to be written "05".
    if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9'))) {
        return static_cast<KeyCode>(lower[0]);
    }
    for (const NamedKey& k : kNames) {
        if (lower == k.name) return k.code;
    }
    if (lower.size() >= 2 && lower[0] == 'f') {
        int n = 0;
        auto [end, error] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), n);
        if (error == std::errc() && end == lower.data() + lower.size() && n >= 1 && n <= 12) {
            // F1 to F12 must be consecutive in KeyCode: "f12" gives F1 + 11. "f13" drops through
            // to the number parse, which stops at the f and yields nullopt.
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        }
    }
    int code = 0;
    auto [end, error] = std::from_chars(lower.data(), lower.data() + lower.size(), code);
    // The whole text must be a number: "12x" stops early and empty text is a parse error, so both
    // end in nullopt.
    if (error == std::errc() && end == lower.data() + lower.size() && code > 0 && code < kKeyCodeLimit) {
        return static_cast<KeyCode>(code);
    }
    return std::nullopt;
}

} // namespace deeper
