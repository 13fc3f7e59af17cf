// The layout of a level: grid size, monster picks, height field, regions, biomes
// and the room tree (gates and groups in LevelLayoutGroups.cpp). The order of
// random draws, and of every list a draw indexes, decides the level: one random
// state gives one layout.

#include "level/LevelLayout.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/math/Fnv1a.h"
#include "platform/math/Perlin.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace deeper {
namespace {

// Draws a list index from 0 to count - 1, the upper bound being exclusive. Callers with a list to
// index make sure that it is not empty.
int drawIndex(RandomSource& random, size_t count) { return random.range(0, static_cast<int>(count)); }

template <class T>
void removeFirst(std::vector<T*>& list, const T* item) {
    // Takes out one entry and keeps the order of the rest, which later draws index. A list may
    // hold the same cell several times, and the other copies stay.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

// ---- cells and groups --------------------------------------------------------

LevelLayout::cell& LevelLayout::cell::setBiome(int id) {
    biomID = id;
    return *this;
}

void LevelLayout::cell::connectGroup(isolatedGroup* group) { connectedGroups.push_back(group); }

void LevelLayout::cell::Connect(cell& connectionTo, const SceneObject* betweenRDoor, float cellsize) {
    // The door is placed before the duplicate test, so a cell that is already connected can still
    // be given its door by a second call. The link is one-way: the caller connects the other cell
    // back, as carveCorridors() does.
    if (betweenRDoor) placeDoor(connectionTo, *betweenRDoor, cellsize);
    if (CheckConnection(&connectionTo)) return;
    if (connections.empty()) connections.reserve(4); // a cell has at most four sides
    connections.push_back(&connectionTo);
}

bool LevelLayout::cell::CheckConnection(const cell* connected) const {
    return std::find(connections.begin(), connections.end(), connected) != connections.end();
}

int LevelLayout::cell::checkDirection(const cell& c) const {
    // The numbers match the step order in neighboursIn(): 0 is +Y, 1 is +X, 2 is -Y and 3 is -X.
    // When the Y values differ they alone decide, so the answer is exact only for cells in one row
    // or column. From (2, 5) to (3, 5) it is 1.
    if (Y == c.Y) return X < c.X ? 1 : 3;
    return Y < c.Y ? 0 : 2;
}

void LevelLayout::isolatedGroup::InitGates(int GatesCount) {
    // Drops any earlier gates and leaves GatesCount empty references to be filled in; a negative
    // count gives none.
    gates.assign(static_cast<size_t>(std::max(GatesCount, 0)), Ref<GateRoomScr>{});
}

// ---- grid ------------------------------------------------------------------

bool LevelLayout::checkDroppingOut(int X, int Y, const Grid& grid) {
    // Negative values must be ruled out first, since the casts below would turn them into huge
    // sizes. The Y test uses the length of column X, which exists by then.
    if (X < 0 || Y < 0) return true;
    if (static_cast<size_t>(X) >= grid.size()) return true;
    return static_cast<size_t>(Y) >= grid[static_cast<size_t>(X)].size();
}

LevelLayout::Neighbours LevelLayout::neighboursIn(const cell& c, const Grid& grid) {
    // Direction order 0, 1, 2, 3; random draws index into this order.
    static constexpr int kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    Neighbours out;
    for (const auto& step : kStep) {
        const int x = c.X + step[0];
        const int y = c.Y + step[1];
        // Cells beyond the rim are left out, not stored as null, so an index into the result is
        // not a direction there: cell (0, 0) gets only (0, 1) and (1, 0), at indices 0 and 1.
        if (checkDroppingOut(x, y, grid)) continue;
        out.cells[static_cast<size_t>(out.count++)] = grid[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
    }
    return out;
}

std::vector<LevelLayout::cell*> LevelLayout::getNeighbours(const cell& currentCell, const Grid& grid, bool empty,
                                                           const std::vector<cell*>& availableCells) {
    const Neighbours all = neighboursIn(currentCell, grid);
    std::vector<cell*> out;
    for (int i = 0; i < all.count; ++i) {
        cell* n = all.cells[static_cast<size_t>(i)];
        // With empty set, a neighbour counts only if it has no biome yet and is listed in
        // availableCells; without it that list is ignored and every neighbour inside the grid is
        // returned.
        if (empty &&
            (n->biomID != 0 || std::find(availableCells.begin(), availableCells.end(), n) == availableCells.end())) {
            continue;
        }
        out.push_back(n);
    }
    return out;
}

LevelLayout::cell* LevelLayout::cellAt(int x, int y) const {
    if (checkDroppingOut(x, y, space)) return nullptr;
    return space[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
}

LevelLayout::~LevelLayout() = default;

LevelLayout layOutLevel(const LayoutSettings& settings, RandomSource& random) {
    // The draws run in a fixed order: monster picks, the noise offset, then the steps of
    // layoutFromHeights(). A draw added or moved anywhere in here changes every level that follows
    // from a given random state. The state is saved at the end, after the last of these draws.
    LevelLayout layout;
    layout.pickSizeAndMonsters(settings, random);
    layout.createGrid(layout.mapSize);
    layout.fillHeightField(random.range(0.0f, 10000.0f), settings);
    layout.layoutFromHeights(settings, random);
    layout.stateAfterLayout = random.state();
    return layout;
}

void LevelLayout::pickSizeAndMonsters(const LayoutSettings& settings, RandomSource& random) {
    int level = settings.level;
    if (level < 0) {
        Log::error("mapGenerator: difficulty " + std::to_string(level) + " is below 0; generating the first level");
        level = 0;
    }
    // The grid grows by 2 per level up to level 10: level 0 gives 10 cells a side, level 5 gives
    // 20, and level 10 and above give 30. The monster count follows from the size, with the
    // fraction cut off: 2, 4 and 7 for those sizes.
    mapSize = std::min(level, 10) * 2 + 10;
    const int count = static_cast<int>(static_cast<float>(mapSize - 10) / 3.5f) + 2;
    const size_t templates = static_cast<size_t>(std::max(settings.monsterTemplates, 0));
    monsterPicks.assign(static_cast<size_t>(count), 0);
    for (int& pick : monsterPicks) {
        pick = drawIndex(random, templates);
        if (templates == 0) throw DataError("mapGenerator: the monster template list is empty");
    }
}

void LevelLayout::createGrid(int size) {
    const size_t n = static_cast<size_t>(std::max(size, 0));
    // Each cell is allocated on its own, so the raw cell pointers kept in regions, corridors and
    // connections stay valid when the vectors move. Building a new grid destroys the old cells and
    // ends the life of such pointers.
    space.clear();
    space.resize(n);
    for (size_t x = 0; x < n; ++x) {
        space[x].reserve(n);
        for (size_t y = 0; y < n; ++y) {
            space[x].push_back(std::make_unique<cell>(static_cast<int>(x), static_cast<int>(y)));
        }
    }
}

void LevelLayout::fillHeightField(float offset, const LayoutSettings& settings) {
    const size_t count = space.size();
    const float n = static_cast<float>(count);
    // Dividing by d spreads perlinCoef noise units over the whole side whatever the grid size, so
    // a larger level shows the same number of hills, each wider. The offset picks the part of the
    // noise field.
    const float d = n / settings.perlinCoef;
    for (size_t y = 0; y < count; ++y) {
        for (size_t x = 0; x < count; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // t is 0 at the centre and 1 at the corners: otstup lifts the rim,
            // dobavka the centre at half weight.
            const float t = (std::fabs(fx - 0.5f * n) + std::fabs(fy - 0.5f * n)) / n;
            space[x][y]->heigth = perlinNoise(offset + fx / d, offset + fy / d) + t * settings.otstup +
                                  (1.0f - t) * 0.5f * settings.dobavka;
        }
    }
}

LevelLayout::CheckedSettings LevelLayout::checked(const LayoutSettings& settings) {
    const int minL = settings.minL;
    const int maxL = settings.maxL;
    const int transitionMinFreeSpace = settings.transitionMinFreeSpace;
    const int biomes = settings.biomes;
    // The settings are checked one group at a time, so one bad value does not discard the good
    // ones. The two run bounds are replaced together, because a fallback for one need not fit the
    // other.
    CheckedSettings s{minL, maxL, transitionMinFreeSpace, biomes};
    const CheckedSettings fallback;
    // Every run must carve at least one step, or the active list never shrinks.
    if (minL < 1 || maxL < 0) {
        Log::error("mapGenerator: corridor runs minL = " + std::to_string(minL) + ", maxL = " + std::to_string(maxL) +
                   " can be shorter than one step (minL must be at least 1); using " + std::to_string(fallback.runMin) +
                   ".." + std::to_string(fallback.runMax));
        s.runMin = fallback.runMin;
        s.runMax = fallback.runMax;
    }
    if (transitionMinFreeSpace < 1) {
        Log::error("mapGenerator: transitionMinFreeSpace = " + std::to_string(transitionMinFreeSpace) +
                   " would let gate cells touch (it must be at least 1); using " +
                   std::to_string(fallback.gateSpacing));
        s.gateSpacing = fallback.gateSpacing;
    }
    if (biomes < 1) {
        Log::error("mapGenerator: biomes = " + std::to_string(biomes) + " leaves rooms without a biome; using " +
                   std::to_string(fallback.biomeCount));
        s.biomeCount = fallback.biomeCount;
    }
    return s;
}

void LevelLayout::layoutFromHeights(const LayoutSettings& settings, RandomSource& random) {
    const CheckedSettings steps = checked(settings);
    mainRegion.clear();
    gateList.clear();
    groupList.clear();
    corridors.clear();
    startCell = nullptr;
    greatestDistance = 0;

    // Each step builds on the one before: biomes and corridors draw from mainRegion, and carving
    // relies on the Checked flags that the flood fill leaves set. Groups are built only if
    // selectGates() reports success.
    std::vector<std::vector<cell*>> regions = floodFillRegions(collectGround(settings.border), settings.border, random);
    chooseMainRegion(regions, settings.border);
    growBiomes(steps, random);
    carveCorridors(steps, random);
    if (selectGates(steps, random)) buildGroups();
}

std::vector<LevelLayout::cell*> LevelLayout::collectGround(float border) {
    std::vector<cell*> ground;
    const size_t n = space.size();
    // Rows are the outer loop, and this order decides which cell a seed draw in floodFillRegions()
    // hits.
    for (size_t y = 0; y < n; ++y) {
        for (size_t x = 0; x < n; ++x) {
            cell* c = space[x][y].get();
            if (c->heigth >= border) {
                c->doors.clear();
                ground.push_back(c);
            }
        }
    }
    return ground;
}

std::vector<std::vector<LevelLayout::cell*>> LevelLayout::floodFillRegions(std::vector<cell*> ground, float border,
                                                                           RandomSource& random) {
    std::vector<std::vector<cell*>> regions;
    // Cells leave the ground list as the fill reaches them. Marking them and
    // compacting before each seed draw keeps the list's order without erasing one
    // entry at a time.
    std::vector<char> taken(space.size() * space.size(), 0);
    // Counts the ground cells that no region has taken. While it is above 0 the compacted list has
    // an entry left, so the seed draw has something to pick from.
    size_t remaining = ground.size();
    std::vector<cell*> queue;
    while (remaining > 0) {
        ground.erase(std::remove_if(ground.begin(), ground.end(), [&](cell* c) { return taken[indexOf(*c)] != 0; }),
                     ground.end());
        cell* seed = ground[static_cast<size_t>(drawIndex(random, ground.size()))];
        std::vector<cell*> region;
        seed->Checked = true;
        queue.clear();
        size_t head = 0;
        cell* current = seed;
        while (true) {
            region.push_back(current);
            taken[indexOf(*current)] = 1;
            --remaining;
            const Neighbours around = neighboursIn(*current, space);
            for (int i = 0; i < around.count; ++i) {
                cell* n = around.cells[static_cast<size_t>(i)];
                if (n->heigth >= border && !n->Checked) {
                    // Marked when queued, not when visited; otherwise a cell with two visited
                    // neighbours would enter the queue twice and be subtracted twice from
                    // remaining.
                    n->Checked = true;
                    queue.push_back(n);
                }
            }
            if (head == queue.size()) break;
            current = queue[head++];
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

void LevelLayout::chooseMainRegion(std::vector<std::vector<cell*>>& regions, float border) {
    if (regions.empty()) {
        std::ostringstream message;
        message << "mapGenerator: no ground cell; every height of the " << space.size() << " x " << space.size()
                << " field is below border " << border << " (check border, otstup and dobavka)";
        throw DataError(message.str());
    }
    // Ties keep the region found first.
    size_t best = 0;
    for (size_t i = 1; i < regions.size(); ++i) {
        if (regions[i].size() > regions[best].size()) best = i;
    }
    mainRegion = std::move(regions[best]);
    for (size_t i = 0; i < regions.size(); ++i) {
        if (i == best) continue;
        // The smaller regions are flattened to height 0, which is below any border above 0. They
        // keep their Checked flags, yet carving cannot stray into them: a ground cell next to the
        // main region would have been filled as part of it.
        for (cell* c : regions[i]) c->heigth = 0.0f;
    }
    regions.clear();
}

void LevelLayout::growBiomes(const CheckedSettings& settings, RandomSource& random) {
    const size_t biomeCount = static_cast<size_t>(settings.biomeCount);
    std::vector<std::vector<cell*>> frontier(biomeCount);
    for (size_t b = 0; b < biomeCount; ++b) {
        // Biome ids start at 1 because 0 means no biome. Two seeds can fall on the same cell; the
        // later id then overwrites the earlier one, and the cell stands in both frontiers.
        cell* seed = mainRegion[static_cast<size_t>(drawIndex(random, mainRegion.size()))];
        frontier[b].push_back(&seed->setBiome(static_cast<int>(b) + 1));
    }

    // Growth only takes main-region cells; a mark per cell answers "is it in the
    // main region list" without searching the list.
    std::vector<char> inMain(space.size() * space.size(), 0);
    for (cell* c : mainRegion) inMain[indexOf(*c)] = 1;

    size_t finished = 0;
    while (finished < biomeCount) {
        // Counted anew in each pass, so the loop ends only after a pass that finds all frontiers
        // empty. An empty frontier never refills, since a biome grows only from its own cells.
        finished = 0;
        for (size_t b = 0; b < biomeCount; ++b) {
            std::vector<cell*>& list = frontier[b];
            while (true) {
                if (list.empty()) {
                    ++finished;
                    break;
                }
                cell* from = list[static_cast<size_t>(drawIndex(random, list.size()))];
                const Neighbours around = neighboursIn(*from, space);
                Neighbours free;
                for (int i = 0; i < around.count; ++i) {
                    cell* n = around.cells[static_cast<size_t>(i)];
                    if (n->biomID == 0 && inMain[indexOf(*n)]) free.cells[static_cast<size_t>(free.count++)] = n;
                }
                // A biome gains at most one cell per pass, which lets the biomes grow side by
                // side. The source cell stays in the frontier because it may have more free
                // neighbours.
                if (free.count > 0) {
                    cell* grown = free.cells[static_cast<size_t>(drawIndex(random, static_cast<size_t>(free.count)))];
                    list.push_back(&grown->setBiome(static_cast<int>(b) + 1));
                    break;
                }
                // A cell without free neighbours never gets one back, as biome ids are not cleared
                // during growth. It can go for good, and another draw follows for the same biome.
                removeFirst(list, from);
            }
        }
    }
}

void LevelLayout::carveCorridors(const CheckedSettings& settings, RandomSource& random) {
    // Checked is still set on every cell the flood fill reached; here it means
    // "not carved yet".
    startCell = mainRegion[static_cast<size_t>(drawIndex(random, mainRegion.size()))];
    std::vector<cell*> active{startCell};
    // How often each cell sits in the active list: most runs end on a cell that is
    // not in it, and the count spares searching the whole list for it.
    std::vector<int> activeCount(space.size() * space.size(), 0);
    auto activate = [&](cell* c) {
        active.push_back(c);
        ++activeCount[indexOf(*c)];
    };
    activeCount[indexOf(*startCell)] = 1;
    greatestDistance = 0;
    while (!active.empty()) {
        cell* cur = active[static_cast<size_t>(drawIndex(random, active.size()))];
        cur->Checked = false;
        // One run carves up to this many cells in a row from a random active cell. Every step goes
        // to a cell not carved before, so the connections form a tree: one path between any two
        // rooms, and one corridor fewer than there are rooms.
        const int run = random.range(settings.runMin, settings.runMax);
        for (int l = 0; l < run; ++l) {
            const Neighbours around = neighboursIn(*cur, space);
            Neighbours open;
            for (int i = 0; i < around.count; ++i) {
                cell* n = around.cells[static_cast<size_t>(i)];
                if (n->Checked) open.cells[static_cast<size_t>(open.count++)] = n;
            }
            // A dead end gives up one of its copies in the active list and ends the run early. A
            // cell listed several times is dropped one copy at a time, each time it is drawn.
            if (open.count == 0) {
                if (activeCount[indexOf(*cur)] > 0) {
                    removeFirst(active, cur);
                    --activeCount[indexOf(*cur)];
                }
                break;
            }
            // The step below uses up one open neighbour. With two or more, the cell has to be
            // listed so that the others can still be reached later; with just one, nothing is left
            // behind.
            if (open.count >= 2) activate(cur);
            cell* next = open.cells[static_cast<size_t>(drawIndex(random, static_cast<size_t>(open.count)))];
            cur->Connect(*next, nullptr, 0.0f);
            next->Connect(*cur, nullptr, 0.0f);
            corridors.emplace_back(cur, next);
            // Distance grows by one per corridor along the tree: a run of three from a cell at
            // distance 4 gives 5, 6 and 7.
            next->dist = cur->dist + 1;
            greatestDistance = std::max(greatestDistance, cur->dist + 1);
            cur = next;
            cur->Checked = false;
            // The end of a full run goes on the list so that carving can continue from it. A run
            // cut short needs no such entry, as its last cell has no open neighbour.
            if (l == run - 1) activate(cur);
        }
    }
}

uint64_t LevelLayout::layoutHash() const {
    // FNV-1a over 32-bit words.
    Fnv1a<> h;
    auto mix = [&h](int32_t value) { h.addLittleEndian(static_cast<uint32_t>(value), 4); };
    auto mixCell = [&mix](const cell* c) {
        mix(c ? c->X : -1);
        mix(c ? c->Y : -1);
    };
    const size_t n = space.size();
    mix(static_cast<int32_t>(n));
    mix(static_cast<int32_t>(monsterPicks.size()));
    for (int pick : monsterPicks) mix(pick);
    for (size_t y = 0; y < n; ++y) {
        for (size_t x = 0; x < n; ++x) {
            const cell& c = *space[x][y];
            mix(c.biomID);
            mix(static_cast<int32_t>(c.connections.size()));
            for (const cell* to : c.connections) mixCell(to);
        }
    }
    mix(static_cast<int32_t>(gateList.size()));
    for (const cell* g : gateList) mixCell(g);
    mix(static_cast<int32_t>(groupList.size()));
    for (const auto& group : groupList) {
        mix(static_cast<int32_t>(group->cellsContains.size()));
        for (const cell* c : group->cellsContains) mixCell(c);
    }
    mixCell(startCell);
    mix(greatestDistance);
    return h.value();
}

} // namespace deeper
