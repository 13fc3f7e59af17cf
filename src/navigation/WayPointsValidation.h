#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

class WayPoints;

// Checks the authored graph of a room template before any room is built from it:
// every marker is set and has a connection string, every string and the door
// declarations read, the door points face the template's exits one to one (exits
// in the template's own directions, 0..3), and every point reaches every door
// point along the links as written (one-way links count one way). Returns one
// readable line per problem, each naming the template; empty when the graph is
// sound. Reads the authored fields only and changes nothing.
std::vector<std::string> validateWayPoints(const WayPoints& graph, const std::vector<int32_t>& exits,
                                           std::string_view templateName);

} // namespace deeper
