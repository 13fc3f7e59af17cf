#pragma once

#include "level/LevelLayout.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace deeper {

class RoomsLIb;
class Texture;
class WayPoints;

// Level data that no retry can mend (a missing or empty room catalogue): the
// generator stops at once instead of trying again every frame.
class LevelDataError : public DataError {
public:
    using DataError::DataError;
};

// The level generator on the scene object "Map". It owns the current level's
// layout (its LevelLayout part: `space`, the gates, groups and start cell under
// the names the rest of the game reads), builds a level in its per-frame hook when
// GenNewMap is set, and is the one place other behaviours ask about cells. The
// layout comes from layOutLevel with this behaviour's numbers and the game's random
// source; the rooms, doors, player, monsters and minimap are then built on it.
class mapGenerator : public Behaviour, public LevelLayout {
public:
    mapGenerator() = default;
    ~mapGenerator() override;

    const char* typeName() const override { return "mapGenerator"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Shows the two rooms of a door when one of them is the player's cell.
    void drawRooms(int firstX, int firstY, int secondX, int secondY, bool playerHere);
    // Shows or hides the room of a cell; nothing outside the grid.
    void setEnable(int X, int Y, bool enable);
    // The room under a world position, for items that file themselves under it.
    Transform& getRoomTransform(Vec3 pos) const;
    // Switches the rooms around an entity's cell (a tool; the level does not use it).
    void optimiseRendering(const SceneObject* entity);
    // Where the room of a cell stands, relative to the generator.
    Vec3 cellPosition(const cell& c) const;

    // Route planning for the monsters (navigation/mapGeneratorRoutes.cpp); they read
    // the finished level and change nothing in it.
    using RoomChain = std::vector<Ref<WayPoints>>;
    // The graphs of a chain of rooms with the fewest doors from one cell to another,
    // both included; among equally short chains the one through the earlier-listed
    // connections wins. None when no chain joins them.
    std::optional<RoomChain> CalculateWay(cell& from, cell& to) const;
    // The graph of the room under a world position; null for a grid square without a
    // room. A position outside the grid raises IndexError.
    WayPoints* getRoomWaypoints(Vec3 pos) const;
    // A chain of rooms from currentPos's room to targetPos's room; targetPointId gets
    // the id of the target room's point nearest to targetPos among those with a clear
    // view of it (an entity in the way counts as clear), or -1.
    std::optional<RoomChain> calculateWayToPoint(Vec3 currentPos, Vec3 targetPos, int32_t& targetPointId) const;

    // Statics shared across scenes.
    static int difficulty;
    static Ref<mapGenerator> generator;
    static int collectiblesOnLevel;
    // The random state the current level was generated from; a restart (sameLevel)
    // builds the next level from it again. Only a generator about to generate takes
    // the restart: the level being left keeps running while the next one loads, and
    // must not use the request up.
    static RandomState prevSeed;
    static bool sameLevel;

    // Scene data; the layout's numbers are described on LayoutSettings.
    int transitionMinFreeSpace = 2;
    std::vector<Ref<SceneObject>> monster;
    Ref<SceneObject> door;
    Ref<SceneObject> player;
    Ref<RoomsLIb> roomLib;      // ordinary cells
    Ref<RoomsLIb> gateRoomsLib; // gate cells
    Ref<RoomsLIb> elevatorsLib; // the elevator cell
    AssetRef<Material> miniMap; // receives the minimap texture
    float cellSize = 10.0f;     // world units
    float perlinCoef = 3.0f;
    int biomes = 5;
    float border = 0.0f;
    float otstup = 0.2f;
    float dobavka = 0.0f;
    int minL = 3;
    int maxL = 6;
    bool GenNewMap = false;

    // The level.
    int posX = -1; // the player's cell when last seen
    int posY = -1;
    std::vector<cell*> roomsField; // every room cell, in map-id order
    std::shared_ptr<Texture> miniMapTexture;
    cell* elevatorCell = nullptr;
    std::vector<cell*> farList; // where the elevator and the monsters may stand

    // The cell a world position belongs to (truncating toward zero); it may lie
    // outside the grid.
    IVec2 positionToCell(Vec3 worldPosition) const;

    // Builds the whole level.
    void GenMap();
    // The first half of GenMap: the old level taken down, a new layout from this
    // behaviour's numbers (layoutSettings) and the game's random source, the monster
    // templates picked and the doors placed.
    void GenLayout();
    LayoutSettings layoutSettings() const;
    // The second half: rooms, elevator, player, monsters and minimap.
    void PopulateMap();
    void placeRooms();
    void spawnPlayerAndMonsters();
    void drawMiniMap();
    // Follows the spawned player's cell.
    void trackPlayer();

    // The layout steps with this behaviour's numbers and the game's random source,
    // for tests that drive them one by one on grids of their own. The monster
    // templates follow the picks; the doors follow the corridors.
    void pickSizeAndMonsters();
    void deleteOldLevel();
    void layoutFromHeights();
    // A copy of the door template in each corridor, in the order carved.
    void placeDoors();

    // Consecutive failed generations after which the generator stops retrying.
    static constexpr int kMaxFailedGenerations = 30;
    // True once the generator has given up on the level it was asked for (broken
    // level data, or failures past the retry limit); a later success clears it.
    bool generationFailed() const { return generationFailed_; }

private:
    // Raises LevelDataError when a catalogue is missing or empty.
    void checkCatalogues() const;
    // The monster templates the layout's picks name, each pick indexing the list
    // as it was before.
    void takeMonsterPicks();

    // What the last generation spawned outside the rooms, and the templates each
    // came from: `player` and `monster` hold the copies once a level stands, so a
    // generation in the same scene finds its templates here, and the old level's
    // player and monsters go with its rooms.
    struct Spawned {
        Ref<SceneObject> copy;
        Ref<SceneObject> source;
    };
    Ref<SceneObject> templateFor(const Ref<SceneObject>& wanted) const;
    Ref<SceneObject> spawnFromTemplate(OneBlockRoom& room, const Ref<SceneObject>& source);
    std::vector<Spawned> spawned_;

    int failedGenerations_ = 0;
    bool generationFailed_ = false;
};

} // namespace deeper
