#include "level/mapGenerator.h"

#include "level/AutomaticDoorScr.h"
#include "level/RoomsLIb.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/render/Material.h"

#include <algorithm>

namespace deeper {

int mapGenerator::difficulty = 0;
Ref<mapGenerator> mapGenerator::generator;
int mapGenerator::collectiblesOnLevel = 0;
RandomState mapGenerator::prevSeed;
bool mapGenerator::sameLevel = false;

// ---- cell ------------------------------------------------------------------

mapGenerator::cell& mapGenerator::cell::setBiome(int id) {
    biomID = id;
    return *this;
}

void mapGenerator::cell::connectGroup(isolatedGroup* group) { connectedGroups.push_back(group); }

void mapGenerator::cell::Connect(cell& connectionTo, const SceneObject* betweenRDoor, float cellsize) {
    if (betweenRDoor) {
        SceneObject& copy = Instantiate(*betweenRDoor, betweenRDoor->scene());
        auto* doorScr = copy.getComponent<AutomaticDoorScr>();
        if (!doorScr) {
            copy.scene().destroy(copy);
            throw DataError("the door template \"" + betweenRDoor->name + "\" has no AutomaticDoorScr");
        }
        // The door template stands with its own z axis up, so this turns it about
        // the vertical to face a corridor along x.
        if (connectionTo.X != X) copy.transform().rotate(Vec3{0.0f, 0.0f, 90.0f});
        copy.transform().setPosition(Vec3{static_cast<float>(connectionTo.X + X) * 0.5f * cellsize, 0.0f,
                                          static_cast<float>(connectionTo.Y + Y) * 0.5f * cellsize});
        doors.emplace_back(doorScr);
        connectionTo.doors.emplace_back(doorScr);
        doorScr->firstX = X;
        doorScr->firstY = Y;
        doorScr->secondX = connectionTo.X;
        doorScr->secondY = connectionTo.Y;
    }
    if (CheckConnection(&connectionTo)) return;
    if (connections.empty()) connections.reserve(4); // a cell has at most four sides
    connections.push_back(&connectionTo);
}

bool mapGenerator::cell::CheckConnection(const cell* connected) const {
    return std::find(connections.begin(), connections.end(), connected) != connections.end();
}

int mapGenerator::cell::checkDirection(const cell& c) const {
    if (Y == c.Y) return X < c.X ? 1 : 3;
    return Y < c.Y ? 0 : 2;
}

void mapGenerator::cell::Delete() {
    if (SceneObject* room = connectedRoom.get()) room->scene().destroy(*room);
}

void mapGenerator::isolatedGroup::InitGates(int GatesCount) {
    gates.assign(static_cast<size_t>(std::max(GatesCount, 0)), Ref<GateRoomScr>{});
}

// ---- the behaviour ---------------------------------------------------------

mapGenerator::~mapGenerator() = default;

void mapGenerator::visitFields(FieldVisitor& v) {
    field(v, "transitionMinFreeSpace", transitionMinFreeSpace);
    field(v, "monster", monster);
    field(v, "door", door);
    field(v, "player", player);
    field(v, "roomLib", roomLib);
    field(v, "gateRoomsLib", gateRoomsLib);
    field(v, "elevatorsLib", elevatorsLib);
    field(v, "miniMap", miniMap);
    field(v, "mapSize", mapSize);
    field(v, "cellSize", cellSize);
    field(v, "perlinCoef", perlinCoef);
    field(v, "biomes", biomes);
    field(v, "border", border);
    field(v, "otstup", otstup);
    field(v, "dobavka", dobavka);
    field(v, "minL", minL);
    field(v, "maxL", maxL);
    field(v, "GenNewMap", GenNewMap);
}

void mapGenerator::start() { generator = this; }

void mapGenerator::update() {
    if (GenNewMap) {
        if (sameLevel) {
            Random::setState(prevSeed);
            sameLevel = false;
        }
        prevSeed = Random::state();
        // A failed generation is tried again next frame from that frame's random
        // state; a level that keeps failing must not retry silently for ever.
        try {
            GenMap();
        } catch (const LevelDataError& e) {
            // Broken level data fails the same way on every try: one clear line,
            // and no level rather than frames of retries.
            GenNewMap = false;
            failedGenerations_ = 0;
            generationFailed_ = true;
            Log::error(std::string("the level cannot be built: ") + e.what());
            return;
        } catch (...) {
            if (++failedGenerations_ >= kMaxFailedGenerations) {
                GenNewMap = false;
                failedGenerations_ = 0;
                generationFailed_ = true;
                Log::error("level generation failed " + std::to_string(kMaxFailedGenerations) +
                           " times in a row; the generator stops retrying until GenNewMap is set again");
            }
            throw;
        }
        failedGenerations_ = 0;
        generationFailed_ = false;
        GenNewMap = false;
    }
    trackPlayer();
}

void mapGenerator::checkCatalogues() const {
    const std::pair<const char*, const Ref<RoomsLIb>*> catalogues[] = {
        {"roomLib", &roomLib}, {"gateRoomsLib", &gateRoomsLib}, {"elevatorsLib", &elevatorsLib}};
    for (const auto& [field, lib] : catalogues) {
        if (!*lib) throw LevelDataError("mapGenerator." + std::string(field) + " names no room catalogue");
        if ((*lib)->rooms.empty()) {
            throw LevelDataError("room catalogue \"" + (*lib)->object().name + "\" (mapGenerator." + field +
                                 ") holds no rooms");
        }
    }
}

void mapGenerator::GenMap() {
    checkCatalogues();
    GenLayout();
    PopulateMap();
}

// ---- grid ------------------------------------------------------------------

bool mapGenerator::checkDroppingOut(int X, int Y, const Grid& grid) {
    if (X < 0 || Y < 0) return true;
    if (static_cast<size_t>(X) >= grid.size()) return true;
    return static_cast<size_t>(Y) >= grid[static_cast<size_t>(X)].size();
}

mapGenerator::Neighbours mapGenerator::neighboursIn(const cell& c, const Grid& grid) {
    // Direction order 0, 1, 2, 3; random draws index into this order.
    static constexpr int kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    Neighbours out;
    for (const auto& step : kStep) {
        const int x = c.X + step[0];
        const int y = c.Y + step[1];
        if (checkDroppingOut(x, y, grid)) continue;
        out.cells[static_cast<size_t>(out.count++)] = grid[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
    }
    return out;
}

std::vector<mapGenerator::cell*> mapGenerator::getNeighbours(const cell& currentCell, const Grid& grid, bool empty,
                                                             const std::vector<cell*>& availableCells) {
    const Neighbours all = neighboursIn(currentCell, grid);
    std::vector<cell*> out;
    for (int i = 0; i < all.count; ++i) {
        cell* n = all.cells[static_cast<size_t>(i)];
        if (empty && (n->biomID != 0 ||
                      std::find(availableCells.begin(), availableCells.end(), n) == availableCells.end())) {
            continue;
        }
        out.push_back(n);
    }
    return out;
}

IVec2 mapGenerator::positionToCell(Vec3 worldPosition) const {
    const Vec3 origin = attached() ? transform().position() : Vec3{0.0f};
    // The casts truncate toward zero, so up to 1.5 cells below the first centre
    // still lands on index 0.
    // NOLINTBEGIN(bugprone-incorrect-roundings): the truncation is the rule, not a rounding
    return IVec2{static_cast<int>((worldPosition.x - origin.x) / cellSize + 0.5f),
                 static_cast<int>((worldPosition.z - origin.z) / cellSize + 0.5f)};
    // NOLINTEND(bugprone-incorrect-roundings)
}

mapGenerator::cell* mapGenerator::cellAt(int x, int y) const {
    if (checkDroppingOut(x, y, space)) return nullptr;
    return space[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
}

} // namespace deeper
