/*
 * Turns a room's connection and door strings into integers, refusing malformed text instead of
 * repairing it. Both parsers cut the text with Pieces, convert with readInteger and test point ids
 * with checkIndex, so the first bad piece ends the call with an exception. A Place goes along with
 * borrowed views of the source and text, and its words are put together only when an error is
 * thrown.
 */
#include "navigation/WayPointStrings.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <charconv>

namespace deeper::WayPointStrings {
namespace {

// Walks the pieces between separators without copying; every piece counts, empty
// ones included.
class Pieces {
public:
    Pieces(std::string_view text, char separator) : text_(text), separator_(separator) {}
    // The last piece is the one with no separator after it, so "1 " gives "1" and then an empty
    // piece, and an empty text gives one empty piece.
    bool next(std::string_view& piece) {
        if (done_) return false;
        const size_t end = text_.find(separator_, begin_);
        if (end == std::string_view::npos) {
            piece = text_.substr(begin_);
            done_ = true;
        } else {
            piece = text_.substr(begin_, end - begin_);
            begin_ = end + 1;
        }
        return true;
    }

private:
    std::string_view text_;
    char separator_;
    size_t begin_ = 0;
    bool done_ = false;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The place of a piece, for messages: the source, its text, and for door entries
// the entry.
struct Place {
    // Held by reference, so a Place must not outlive the Source or the text it was made from.
    const Source& source;
    std::string_view text;
    int64_t entry = -1;
    std::string_view entryText;

    std::string describe() const {
        std::string where = source.describe() + " " + quoted(text);
        if (entry >= 0) where += ", entry " + std::to_string(entry) + " " + quoted(entryText);
        return where;
    }
};

// A signed decimal integer, the whole piece and nothing else; what names the
// piece in messages ("id", "direction").
int32_t readInteger(std::string_view piece, const char* what, const Place& place) {
    if (piece.empty()) {
        throw DataError(place.describe() + ": empty " + what +
                        " (a doubled, leading or trailing separator, or an empty string)");
    }
    std::string_view digits = piece;
    // std::from_chars takes a minus sign but no plus, so one leading plus is dropped first: "+4"
    // reads as 4, while "++4" and a lone "+" are refused.
    if (digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    const char* last = digits.data() + digits.size();
    const bool looksNumeric = !digits.empty() && digits.front() != '+';
    const auto [end, error] = looksNumeric ? std::from_chars(digits.data(), last, value)
                                           : std::from_chars_result{last, std::errc::invalid_argument};
    // Tested before the range: from_chars runs through all the digits even on overflow, so
    // 99999999999 reaches the end and counts as out of range, while 12x stops early and is no
    // integer.
    if (error == std::errc::invalid_argument || end != last) {
        throw DataError(place.describe() + ": " + what + " " + quoted(piece) + " is not an integer");
    }
    if (error == std::errc::result_out_of_range) {
        throw DataError(place.describe() + ": " + what + " " + quoted(piece) + " is out of range");
    }
    return value;
}

void checkIndex(int32_t id, size_t pointCount, const Place& place) {
    if (id < 0 || static_cast<size_t>(id) >= pointCount) {
        throw IndexError(place.describe() + ": point " + std::to_string(id) + " does not exist (the graph has " +
                         std::to_string(pointCount) + " points)");
    }
}

} // namespace

std::string Source::describe() const {
    std::string where = std::string(owner) + "." + field;
    if (index >= 0) where += "[" + std::to_string(index) + "]";
    return where;
}

void parseConnections(std::string_view text, size_t pointCount, const Source& source, std::vector<int32_t>& ids) {
    const Place place{source, text, -1, {}};
    // An offset and not an iterator, since push_back may move the list. With 4 already in ids, "4
    // 1 4" still appends 4 and 1.
    const auto first = static_cast<std::ptrdiff_t>(ids.size());
    Pieces pieces(text, ' ');
    std::string_view piece;
    while (pieces.next(piece)) {
        const int32_t id = readInteger(piece, "id", place);
        checkIndex(id, pointCount, place);
        if (std::find(ids.begin() + first, ids.end(), id) == ids.end()) ids.push_back(id);
    }
}

std::vector<DoorDeclaration> parseDoors(std::string_view text, size_t pointCount, const Source& source) {
    std::vector<DoorDeclaration> doors;
    // Pieces would yield one empty entry here, which would fail for lack of a colon.
    if (text.empty()) return doors;
    Pieces entries(text, ' ');
    std::string_view entry;
    for (int64_t k = 0; entries.next(entry); ++k) {
        const Place place{source, text, k, entry};
        Pieces parts(entry, ':');
        std::string_view pointText;
        std::string_view directionText;
        parts.next(pointText);
        if (!parts.next(directionText)) throw DataError(place.describe() + ": expected point:direction");
        DoorDeclaration door;
        door.point = readInteger(pointText, "point", place);
        checkIndex(door.point, pointCount, place);
        door.direction = readInteger(directionText, "direction", place);
        doors.push_back(door);
    }
    return doors;
}

} // namespace deeper::WayPointStrings
