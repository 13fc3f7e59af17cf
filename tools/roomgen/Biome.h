#pragma once

#include "Node.h"

#include <map>
#include <string>
#include <vector>

namespace roomgen {

// A material file the generator writes, by its path under the asset folder.
struct MaterialFile {
    std::string path;
    Json content;
};

enum class LampStyle { Panel, Strip, Dome, Cage };

// Furniture a biome furnishes its rooms with.
enum class Piece {
    Shelf,
    Bookshelf,
    Desk,
    FilingCabinet,
    LabBench,
    FumeHood,
    ChestFreezer,
    UprightFreezer,
    MeatRack,
    Crates,
    Barrels,
    Machinery,
    Lockers,
    Pallet,
    WaterCooler,
    PipeStack
};

// One of the five areas of the facility: its surfaces, its light and what stands in it.
struct Biome {
    int id = 0;         // the rooms' biomID, 0-based
    std::string folder; // prefabs/rooms/<folder>/
    std::string prefix; // template names start with it
    // Material paths by role: floor, wall, ceiling, trim, body (furniture), top
    // (work surfaces), accent, metal, glass, screen.
    std::map<std::string, std::string> mat;
    LampStyle lamp = LampStyle::Panel;
    V3 lampColor{1.0f, 1.0f, 1.0f};
    float lampIntensity = 6.0f;
    float lampRange = 6.5f;
    float flicker = 0.0f;            // how unsteady a room's flickering lamp is
    std::vector<Piece> wallPieces;   // against a wall, long
    std::vector<Piece> cornerPieces; // in a corner, small
    std::vector<Piece> islands;      // in the middle of a room
    bool ceilingPipes = false;
    std::vector<std::string> items; // loose item prefabs the storages produce
};

const std::vector<Biome>& biomes();
// Every material the rooms, door and items use.
std::vector<MaterialFile> materialFiles();

const std::string& material(const Biome& b, const std::string& role);

} // namespace roomgen
