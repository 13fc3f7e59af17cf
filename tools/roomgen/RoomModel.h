#pragma once

#include "Furnisher.h"
#include "NavGraph.h"

#include <array>
#include <string>
#include <vector>

namespace roomgen {

enum class RoomKind { Ordinary, Gate, Elevator };

// What a gate room gives one of its four sides.
struct GateSide {
    std::vector<int> itemIds; // one per activator item
    size_t items = 0;
    size_t controllers = 0;
    size_t gates = 0;
};

// A room template as the checks see it, beside the data written for it.
struct RoomModel {
    std::string name;
    std::string path; // prefabs/rooms/<folder>/<name>.json
    RoomKind kind = RoomKind::Ordinary;
    int type = 0;
    int biome = 0;
    float chance = 1.0f;
    std::vector<int> exits; // local directions
    NavGraph graph;
    std::vector<StorageRecord> storages;
    size_t spawnPositions = 0;
    size_t lamps = 0;
    std::array<GateSide, 4> gateSides{};
    // Spawn positions a gate room puts in front of its gates, by exit side.
    std::vector<int> spawnSides;
    bool hasElevator = false;
};

// The exits of each room type, in the template's own directions (the game's own
// table, level/RoomExits.h).
std::vector<int> exitsOfType(int type);

} // namespace roomgen
