#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace deeper {

// One stored preference: a 32-bit integer or a single-precision float.
using PrefsValue = std::variant<int32_t, float>;
using PrefsEntries = std::map<std::string, PrefsValue>;

// The text form of the preferences file:
//
//   deeper-prefs 1
//   f XSense 120
//   i MSAA 2
//   end 2 1c291ca3
//
// One line per key ("i" integer, "f" float), the key with every byte up to the
// space, DEL and "%" written as %XX, and a last line with the entry count and the
// CRC-32 of everything above it, so a truncated or damaged file is recognised as a
// whole instead of being half believed.
class PrefsCodec {
public:
    static std::string encode(const PrefsEntries& entries);
    // The entries, or nothing with the reason in `error`. The bytes come from a
    // file anyone can edit: every field is checked and the sizes are bounded.
    static std::optional<PrefsEntries> decode(std::string_view bytes, std::string& error);

    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxKeyBytes = 1024;
    static constexpr size_t kMaxEntries = 10000;
};

} // namespace deeper
