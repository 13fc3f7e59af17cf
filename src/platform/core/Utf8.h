#pragma once

#include <string>
#include <string_view>

namespace deeper {

// Decodes UTF-8 text. Malformed bytes (stray continuation bytes, cut or overlong
// sequences, surrogates, values past U+10FFFF) each become U+FFFD, so text from
// a damaged file still shows everything that is readable.
std::u32string decodeUtf8(std::string_view text);

} // namespace deeper
