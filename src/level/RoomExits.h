#pragma once

#include <cstdint>
#include <vector>

// The one table of which sides a room type opens on. The level reads it when it
// turns a template to fit a cell, the room generator tool when it builds the
// templates, so the two can never disagree. Header only: the tool links nothing of
// the game.
namespace deeper {

// Types by the template's exits (local directions 0 = +z, 1 = +x, 2 = -z, 3 = -x):
// 0 a dead end (0), 1 a corner (0, 1), 2 straight (0, 2), 3 a T (0, 1, 2),
// 4 a crossing (0, 1, 2, 3). Empty for an unknown type.
inline std::vector<int32_t> exitsOfRoomType(int32_t type) {
    switch (type) {
    case 0:
        return {0};
    case 1:
        return {0, 1};
    case 2:
        return {0, 2};
    case 3:
        return {0, 1, 2};
    case 4:
        return {0, 1, 2, 3};
    default:
        return {};
    }
}

} // namespace deeper
