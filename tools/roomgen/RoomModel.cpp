/*
 * Answers exit lookups by forwarding to the game's code, keeping no copy.
 */
#include "RoomModel.h"

#include "level/RoomExits.h"

namespace roomgen {

std::vector<int> exitsOfType(int type) { return deeper::exitsOfRoomType(type); }

} // namespace roomgen
