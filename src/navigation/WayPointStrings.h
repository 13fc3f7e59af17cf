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

struct DoorDeclaration {
    int32_t point = 0;     // index into the graph's points
    int32_t direction = 0; // 0 +z, 1 +x, 2 -z, 3 -x, unturned
};

// The ids of one connection string, each kept once, in order of first appearance.
// where starts every message ("room \"x\": pointsConnections[2]"). Raises DataError
// for a piece that is not an integer and IndexError for an id outside 0..pointCount-1.
std::vector<int32_t> parseConnections(std::string_view text, size_t pointCount, std::string_view where);

// The door entries in order. Raises DataError for an entry without ":" or a piece
// that is not an integer, IndexError for a point outside 0..pointCount-1. The
// direction is not range-checked here; the room data check reports bad ones.
std::vector<DoorDeclaration> parseDoors(std::string_view text, size_t pointCount, std::string_view where);

} // namespace WayPointStrings
} // namespace deeper
