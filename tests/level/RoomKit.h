#pragma once

#include "platform/data/Prefab.h"

#include <memory>
#include <vector>

namespace deeper {
class RoomsLIb;
class mapGenerator;
class Scene;
} // namespace deeper

namespace deeper::leveltest {

// Small room templates built in code: for every type and biome a room with a
// centre point linked to one door point per exit, a shelf with a loose-item spot
// (id 0) and a fuse spot (id 1), and a spawn position; gate rooms (types 3 and 4)
// add per exit side one fuse, one fuse box and one gate, and open wholly for the
// boxes of any side; elevator rooms add an
// elevator with a call button. Built once and shared.
struct RoomKit {
    static constexpr int kBiomes = 5;
    static constexpr int kFuseId = 1;
    static const RoomKit& get();

    std::shared_ptr<Prefab> looseItem;
    std::shared_ptr<Prefab> fuse;
    std::vector<std::shared_ptr<Prefab>> rooms;
    std::vector<std::shared_ptr<Prefab>> gateRooms;
    std::vector<std::shared_ptr<Prefab>> elevatorRooms;
};

// A room template of the kit's shape, built in code: type, biome, the fuse spots
// of its shelf (id kFuseId) besides one loose spot, and, for gate rooms, the
// activator items of each exit side.
struct RoomSpec {
    int type = 0;
    int biome = 0;
    int fuseSpots = 1;
    bool gate = false;
    int fusesPerSide = 1;
    bool elevator = false;
    // Every side's gate list holds every gate of the room, so the boxes of any one
    // side open the whole room (as the game's gate rooms are built).
    bool gatesOpenWholly = false;
};
std::shared_ptr<Prefab> makeRoomTemplate(const RoomSpec& spec);

// A catalogue on a new scene object of the scene, built from the templates.
RoomsLIb& addCatalogue(Scene& scene, const char* name, const std::vector<std::shared_ptr<Prefab>>& templates,
                       int biomes = RoomKit::kBiomes);
// Gives the generator the kit's three catalogues.
void addKitCatalogues(Scene& scene, mapGenerator& gen);
// Every type the game registers for data and copies.
void registerGameTypes();

} // namespace deeper::leveltest

namespace deeper::leveltest {

// Runs frames of the host loop (physics steps without a physics world, starts,
// updates, sequences, destroys) on the scene.
void runFrames(Scene& scene, int frames, float frameSeconds = 0.02f);

} // namespace deeper::leveltest
