#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace deeper {

class AutomaticDoorScr;
class GateRoomScr;
class OneBlockRoom;
class RoomsLIb;
class Texture;
class WayPoints;

// Level data that no retry can mend (a missing or empty room catalogue): the
// generator stops at once instead of trying again every frame.
class LevelDataError : public DataError {
public:
    using DataError::DataError;
};

// The level generator on the scene object "Map". It owns the grid of cells, builds
// a level in its per-frame hook when GenNewMap is set, and is the one place other
// behaviours ask about cells.
//
// Directions name the sides of a cell: 0 = +z (Y + 1), 1 = +x (X + 1),
// 2 = -z (Y - 1), 3 = -x (X - 1); opposite sides differ by 2. A room turned by r
// quarter turns (each +90 degrees, +z towards +x) faces world direction (k + r) % 4
// with its template side k.
class mapGenerator : public Behaviour {
public:
    class isolatedGroup;

    // One room slot of the grid. Cells are compared by identity and refer to each
    // other by pointer; the generator's grid owns them.
    class cell {
    public:
        cell(int x, int y) : X(x), Y(y) {}
        cell(const cell&) = delete;
        cell& operator=(const cell&) = delete;

        int dist = 0;    // connections between this cell and the start cell along the room tree
        int freeNum = 0; // -2 a gate cell, -1 a junction still a gate candidate
        isolatedGroup* spaceGroup = nullptr;
        std::vector<isolatedGroup*> connectedGroups; // a gate cell's groups, in the order found
        bool playerHere = false;
        int X = 0;
        int Y = 0;
        int biomID = 0; // 1..biomes; 0 = none
        float heigth = 0.0f;
        std::vector<Ref<AutomaticDoorScr>> doors;
        std::vector<cell*> connections; // in the order they were connected
        std::vector<int32_t> connectDirections; // the world direction of each connection
        // The world directions of the room's door points: the very array of the
        // room's graph (connectedCellIds), so linking rewrites both.
        std::shared_ptr<std::vector<int32_t>> directionIds;
        Ref<WayPoints> navigationPoints;
        Ref<SceneObject> connectedRoom;
        Ref<OneBlockRoom> roomScr;
        int rotation = 0; // quarter turns of the placed room
        bool Checked = false;
        cell* prev = nullptr; // route-planning link

        cell& setBiome(int id);
        void connectGroup(isolatedGroup* group);
        // Joins this cell to an adjacent one, one way. With a door template, a copy
        // of it is placed between the two cells and listed in both.
        void Connect(cell& connectionTo, const SceneObject* betweenRDoor, float cellsize);
        bool CheckConnection(const cell* connected) const;
        // The direction towards an adjacent cell; adjacency is not checked.
        int checkDirection(const cell& c) const;
        void Delete();

        // Places the room: type and rotation from the connections, a template of
        // the cell's biome from lib, turned and put at parent + pos under parent,
        // its graph built and its door directions turned, its storages filled; the
        // room is left inactive.
        void SetRoom(Transform& parent, Vec3 pos, RoomsLIb& lib);
        // Scatters each side's activators over the group on that side.
        void InitGate();
        // Binds the room's door points to the graphs of the neighbouring rooms.
        void ConnectNavSystems(int32_t mapID);
        // Shows or hides the room.
        void enabl(bool enabled);
        // The player has just entered this cell: shows the rooms behind its open doors.
        void IsPlayerDislocation();
    };

    // The room type and quarter turns that fit a cell's connection directions.
    struct RoomShape {
        int32_t type = 0;
        int32_t rotation = 0;
    };
    static RoomShape roomShapeFor(const std::vector<int32_t>& connectDirections);

    // A node of the breadth-first search over cells; the search keeps its nodes alive.
    class navCell {
    public:
        explicit navCell(cell* c) : inCell(c) {}
        cell* inCell = nullptr;
        std::shared_ptr<navCell> prev;
    };

    // The cells the room tree joins without passing a gate cell.
    class isolatedGroup {
    public:
        std::vector<Ref<GateRoomScr>> gates;
        std::vector<cell*> cellsContains; // in discovery order

        void InitGates(int GatesCount);
        // Puts each item into a room of the group whose storage has a free spot of
        // the item's id; items that find none count as fitted on side dir.
        void GenItemsActivators(const std::vector<AssetRef<Prefab>>& items, const std::vector<int32_t>& ids,
                                GateRoomScr& gate, int32_t dir);
    };

    using Grid = std::vector<std::vector<std::unique_ptr<cell>>>; // indexed [X][Y]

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

    // The random source as the first half of the last generation left it; bug
    // reports quote it next to the layout hash.
    RandomState stateAfterLayout;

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

    // Scene data.
    int transitionMinFreeSpace = 2; // minimum spacing of gates, in connection steps
    std::vector<Ref<SceneObject>> monster;
    Ref<SceneObject> door;
    Ref<SceneObject> player;
    Ref<RoomsLIb> roomLib;      // ordinary cells
    Ref<RoomsLIb> gateRoomsLib; // gate cells
    Ref<RoomsLIb> elevatorsLib; // the elevator cell
    AssetRef<Material> miniMap; // receives the minimap texture
    int mapSize = 20;
    float cellSize = 10.0f;  // world units
    float perlinCoef = 3.0f; // noise units spanned by one grid side
    int biomes = 5;
    float border = 0.0f;  // height at and above which a cell is ground
    float otstup = 0.2f;  // weight of the distance-from-centre term
    float dobavka = 0.0f; // weight of the closeness-to-centre term
    int minL = 3;
    int maxL = 6; // excluded
    bool GenNewMap = false;

    // The level.
    int posX = -1; // the player's cell when last seen
    int posY = -1;
    Grid space;
    std::vector<cell*> roomsField; // every room cell, in map-id order
    std::shared_ptr<Texture> miniMapTexture;
    cell* elevatorCell = nullptr;
    std::vector<cell*> farList; // where the elevator and the monsters may stand

    // What the layout hands to the population step.
    std::vector<cell*> mainRegion; // every room cell but the gate cells
    std::vector<cell*> gateList;   // in acceptance order
    std::vector<std::unique_ptr<isolatedGroup>> groupList;
    cell* startCell = nullptr;
    int greatestDistance = 0;
    std::vector<int> monsterPicks; // template indices behind `monster`

    static bool checkDroppingOut(int X, int Y, const Grid& grid);
    // In-grid neighbours in direction order 0, 1, 2, 3. With empty set, only those
    // without a biome that availableCells holds.
    static std::vector<cell*> getNeighbours(const cell& currentCell, const Grid& grid, bool empty = false,
                                            const std::vector<cell*>& availableCells = {});
    // The cell a world position belongs to (truncating toward zero); it may lie
    // outside the grid.
    IVec2 positionToCell(Vec3 worldPosition) const;
    cell* cellAt(int x, int y) const;

    // Builds the whole level.
    void GenMap();
    // The first half of GenMap: size, monsters, height field, regions, biomes, room
    // tree, gates and groups.
    void GenLayout();
    // The second half: rooms, elevator, player, monsters and minimap.
    void PopulateMap();
    void placeRooms();
    void spawnPlayerAndMonsters();
    void drawMiniMap();
    // Follows the spawned player's cell.
    void trackPlayer();

    // The layout steps, in the order GenLayout runs them. Tests drive them one by
    // one on grids of their own.
    void pickSizeAndMonsters();
    void deleteOldLevel();
    void createGrid(int size);
    void fillHeightField(float offset);
    void layoutFromHeights();

    // Over sizes, biomes, connections, gates, groups and the start cell; quoted by
    // bug reports and checked by tests.
    uint64_t layoutHash() const;

    // Consecutive failed generations after which the generator stops retrying.
    static constexpr int kMaxFailedGenerations = 30;
    // True once the generator has given up on the level it was asked for (broken
    // level data, or failures past the retry limit); a later success clears it.
    bool generationFailed() const { return generationFailed_; }

private:
    struct Neighbours {
        std::array<cell*, 4> cells{};
        int count = 0;
    };
    // The scene data the layout uses, after the checks that keep it from hanging.
    struct LayoutSettings {
        int runMin = 3;
        int runMax = 6;
        int gateSpacing = 2;
        int biomeCount = 5;
    };

    static Neighbours neighboursIn(const cell& c, const Grid& grid);
    size_t indexOf(const cell& c) const { return static_cast<size_t>(c.Y) * space.size() + static_cast<size_t>(c.X); }
    LayoutSettings checkedSettings() const;
    // Raises LevelDataError when a catalogue is missing or empty.
    void checkCatalogues() const;

    std::vector<cell*> collectGround();
    std::vector<std::vector<cell*>> floodFillRegions(std::vector<cell*> ground);
    void chooseMainRegion(std::vector<std::vector<cell*>>& regions);
    void growBiomes(const LayoutSettings& settings);
    void carveCorridors(const LayoutSettings& settings);
    // False when the tree has no junction, so there are neither gates nor groups.
    bool selectGates(const LayoutSettings& settings);
    void buildGroups();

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
