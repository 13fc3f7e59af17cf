#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

// The text formats of a room's waypoint graph, shared by the graph build and the
// room data check so that both read the same rules.
//
// A connection string lists the ids a point leads to: decimal integers separated
// by single spaces ("1 4"). Every piece between spaces counts, so a doubled,
// leading or trailing space, or an empty string, is an error: a point must lead
// somewhere.
//
// Door declarations name the door points and the side each faces in the room
// template's own frame: "point:direction" entries separated by single spaces
// ("0:2 5:0"), or the empty string for a room without doors. Text after a second
// ":" in an entry is ignored.
namespace WayPointStrings {

// Where a string came from, put into words only when it is wrong, so that reading
// sound data builds no messages.
struct Source {
    std::string_view owner; // "room \"Office\"" or "room template \"office_a\""
    const char* field;      // "pointsConnections"
    int64_t index = -1;     // entry of a list field; -1 for a single string
    std::string describe() const;
};

struct DoorDeclaration {
    int32_t point = 0;     // index into the graph's points
    int32_t direction = 0; // 0 +z, 1 +x, 2 -z, 3 -x, unturned
};

// Appends the ids of one connection string to ids, each kept once, in order of
// first appearance (ids already in the list before the call are not looked at).
// Raises DataError for a piece that is not an integer and IndexError for an id
// outside 0..pointCount-1, with messages that start with the source; ids may then
// hold part of the string.
void parseConnections(std::string_view text, size_t pointCount, const Source& source, std::vector<int32_t>& ids);

// The door entries in order. Raises DataError for an entry without ":" or a piece
// that is not an integer, IndexError for a point outside 0..pointCount-1. The
// direction is not range-checked here; the room data check reports bad ones.
std::vector<DoorDeclaration> parseDoors(std::string_view text, size_t pointCount, const Source& source);

} // namespace WayPointStrings
} // namespace deeper
