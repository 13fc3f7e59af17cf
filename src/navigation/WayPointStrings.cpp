#include "navigation/WayPointStrings.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <charconv>

namespace deeper::WayPointStrings {
namespace {

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A signed decimal integer, the whole piece and nothing else; what names the
// piece in messages ("id", "direction").
int32_t readInteger(std::string_view piece, const char* what, const std::string& where) {
    if (piece.empty()) {
        throw DataError(where + ": empty " + what + " (a doubled, leading or trailing separator, or an empty string)");
    }
    std::string_view digits = piece;
    if (digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    const char* last = digits.data() + digits.size();
    const bool looksNumeric = !digits.empty() && digits.front() != '+';
    const auto [end, error] = looksNumeric ? std::from_chars(digits.data(), last, value)
                                           : std::from_chars_result{last, std::errc::invalid_argument};
    if (error == std::errc::invalid_argument || end != last) {
        throw DataError(where + ": " + what + " " + quoted(piece) + " is not an integer");
    }
    if (error == std::errc::result_out_of_range) {
        throw DataError(where + ": " + what + " " + quoted(piece) + " is out of range");
    }
    return value;
}

void checkIndex(int32_t id, size_t pointCount, const std::string& where) {
    if (id < 0 || static_cast<size_t>(id) >= pointCount) {
        throw IndexError(where + ": point " + std::to_string(id) + " does not exist (the graph has " +
                         std::to_string(pointCount) + " points)");
    }
}

} // namespace

std::vector<int32_t> parseConnections(std::string_view text, size_t pointCount, std::string_view where) {
    const std::string context = std::string(where) + " " + quoted(text);
    std::vector<int32_t> ids;
    for (std::string_view piece : splitAt(text, ' ')) {
        const int32_t id = readInteger(piece, "id", context);
        checkIndex(id, pointCount, context);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::vector<DoorDeclaration> parseDoors(std::string_view text, size_t pointCount, std::string_view where) {
    std::vector<DoorDeclaration> doors;
    if (text.empty()) return doors;
    const std::string context = std::string(where) + " " + quoted(text);
    const std::vector<std::string_view> entries = splitAt(text, ' ');
    for (size_t k = 0; k < entries.size(); ++k) {
        const std::string entryWhere = context + ", entry " + std::to_string(k) + " " + quoted(entries[k]);
        const std::vector<std::string_view> pieces = splitAt(entries[k], ':');
        if (pieces.size() < 2) throw DataError(entryWhere + ": expected point:direction");
        DoorDeclaration door;
        door.point = readInteger(pieces[0], "point", entryWhere);
        checkIndex(door.point, pointCount, entryWhere);
        door.direction = readInteger(pieces[1], "direction", entryWhere);
        doors.push_back(door);
    }
    return doors;
}

} // namespace deeper::WayPointStrings
