#pragma once

#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Random.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace deeper {

class AutomaticDoorScr;
class GateRoomScr;
class OneBlockRoom;
class RoomsLIb;
class SceneObject;
class Transform;
class WayPoints;

// What a level is laid out from: the level (difficulty) and the generator's numbers
// as the level scene sets them.
struct LayoutSettings {
    int level = 0;                  // sets the grid size and the number of monsters
    int monsterTemplates = 0;       // how many templates the monster picks choose among
    int transitionMinFreeSpace = 2; // minimum spacing of gates, in connection steps
    float perlinCoef = 3.0f;        // noise units spanned by one grid side
    int biomes = 5;
    float border = 0.0f;  // height at and above which a cell is ground
    float otstup = 0.2f;  // weight of the distance-from-centre term
    float dobavka = 0.0f; // weight of the closeness-to-centre term
    int minL = 3;
    int maxL = 6; // excluded
};

// The layout of a level as a value: the grid of cells, the room tree joining them,
// the gates and the groups between them, the start cell and the greatest distance
// from it. layOutLevel builds one from settings and a random source without any
// scene; mapGenerator is the behaviour that owns the current one and builds the
// rooms, doors and monsters on it.
//
// Directions name the sides of a cell: 0 = +z (Y + 1), 1 = +x (X + 1),
// 2 = -z (Y - 1), 3 = -x (X - 1); opposite sides differ by 2. A room turned by r
// quarter turns (each +90 degrees, +z towards +x) faces world direction (k + r) % 4
// with its template side k.
class LevelLayout {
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
        std::vector<cell*> connections;         // in the order they were connected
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
        // A copy of the door template, placed between this cell and an adjacent one
        // and listed in both.
        void placeDoor(cell& connectionTo, const SceneObject& doorTemplate, float cellsize);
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

    LevelLayout() = default;
    LevelLayout(LevelLayout&&) = default;
    LevelLayout& operator=(LevelLayout&&) = default;
    LevelLayout(const LevelLayout&) = delete;
    LevelLayout& operator=(const LevelLayout&) = delete;
    ~LevelLayout();

    int mapSize = 20;
    Grid space;
    std::vector<cell*> mainRegion; // every room cell but the gate cells
    std::vector<cell*> gateList;   // in acceptance order
    std::vector<std::unique_ptr<isolatedGroup>> groupList;
    cell* startCell = nullptr;
    int greatestDistance = 0;
    std::vector<int> monsterPicks; // indices into the monster templates
    // Every link of the room tree once, in the order carved, from the cell the
    // corridor was carved from; a door stands in each.
    std::vector<std::pair<cell*, cell*>> corridors;
    // The random source as the layout left it; bug reports quote it next to the
    // layout hash.
    RandomState stateAfterLayout;

    static bool checkDroppingOut(int X, int Y, const Grid& grid);
    // In-grid neighbours in direction order 0, 1, 2, 3. With empty set, only those
    // without a biome that availableCells holds.
    static std::vector<cell*> getNeighbours(const cell& currentCell, const Grid& grid, bool empty = false,
                                            const std::vector<cell*>& availableCells = {});
    cell* cellAt(int x, int y) const;

    // The layout steps, in the order layOutLevel runs them. Tests drive them one by
    // one on grids of their own.
    void pickSizeAndMonsters(const LayoutSettings& settings, RandomSource& random);
    void createGrid(int size);
    void fillHeightField(float offset, const LayoutSettings& settings);
    void layoutFromHeights(const LayoutSettings& settings, RandomSource& random);

    // Over sizes, biomes, connections, gates, groups and the start cell; quoted by
    // bug reports and checked by tests.
    uint64_t layoutHash() const;

protected:
    struct Neighbours {
        std::array<cell*, 4> cells{};
        int count = 0;
    };
    static Neighbours neighboursIn(const cell& c, const Grid& grid);
    size_t indexOf(const cell& c) const { return static_cast<size_t>(c.Y) * space.size() + static_cast<size_t>(c.X); }

private:
    // The settings the steps use, after the checks that keep them from hanging.
    struct CheckedSettings {
        int runMin = 3;
        int runMax = 6;
        int gateSpacing = 2;
        int biomeCount = 5;
    };
    static CheckedSettings checked(const LayoutSettings& settings);

    std::vector<cell*> collectGround(float border);
    std::vector<std::vector<cell*>> floodFillRegions(std::vector<cell*> ground, float border, RandomSource& random);
    void chooseMainRegion(std::vector<std::vector<cell*>>& regions, float border);
    void growBiomes(const CheckedSettings& settings, RandomSource& random);
    void carveCorridors(const CheckedSettings& settings, RandomSource& random);
    // False when the tree has no junction, so there are neither gates nor groups.
    bool selectGates(const CheckedSettings& settings, RandomSource& random);
    void buildGroups();
};

// Lays out a level: grid size and monster picks from the level, height field,
// regions, biomes, room tree, gates and groups. The order of draws from random
// decides the level: one random state gives one layout.
LevelLayout layOutLevel(const LayoutSettings& settings, RandomSource& random = Random::source());

} // namespace deeper
