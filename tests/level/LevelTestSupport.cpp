/*
 * Sets up scenes in which the map generator can run and checks the layouts it makes. LevelScene
 * supplies the templates and room catalogues, and setGround replaces the random ground with a
 * drawn one. Both layoutProblems overloads end in the same chain of checks: biomes first, then the
 * room tree, the gates and the groups. Each check returns the first problem it meets as text, and
 * an empty string means none was found. The checks work from the connections and compare what they
 * derive with the values stored in the cells.
 */
#include "LevelTestSupport.h"

#include "RoomKit.h"

#include "level/AutomaticDoorScr.h"
#include "level/LevelComponents.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace deeper::leveltest {

using cell = mapGenerator::cell;
using isolatedGroup = mapGenerator::isolatedGroup;

// Game types are registered before any object is made. Monster and door templates hang under an
// inactive parent, which keeps them out of the running scene. Without a door template gen->door
// stays unset, and layoutProblems then expects no doors.
LevelScene::LevelScene(bool withDoor) {
    registerGameTypes();
    SceneObject& templates = scene.create("Templates");
    templates.setActive(false);
    for (const char* name : {"Monster A", "Monster B", "Monster C"}) {
        monsterTemplates.push_back(&scene.create(name, &templates));
    }
    gen = &scene.create("Map").addComponent<mapGenerator>();
    for (SceneObject* m : monsterTemplates) gen->monster.emplace_back(m);
    gen->border = 0.55f;
    gen->dobavka = 0.3f;
    if (withDoor) {
        doorTemplate = &scene.create("Door", &templates);
        doorTemplate->transform().setLocalEulerAngles(Vec3{-90.0f, 0.0f, 0.0f});
        auto& scr = doorTemplate->addComponent<AutomaticDoorScr>();
        scr.door = &scene.create("Leaf", doorTemplate);
        scr.manageTime = 1.0f;
        gen->door = doorTemplate;
    }
    addKitCatalogues(scene, *gen);
}

// Draws the ground from text, with '#' above the border and any other character below it. The side
// is the number of rows, so each row needs at least that many characters; at() throws on a shorter
// one and extra characters are ignored. The grid has to be created first, as the loop writes into
// its cells. Rows run along Y, so rows[y][x] lands in space[x][y].
void setGround(mapGenerator& gen, const std::vector<std::string>& rows) {
    gen.createGrid(static_cast<int>(rows.size()));
    gen.border = 0.5f;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows.size(); ++x) {
            gen.space[x][y]->heigth = rows[y].at(x) == '#' ? 1.0f : 0.0f;
        }
    }
}

namespace {

// Cells reached from `from` within maxSteps along the connections, in breadth-first
// order, with their distance. Coordinates must lie in a grid of side n.
std::vector<std::pair<const cell*, int>> treeWalk(const cell& from, int maxSteps, size_t n) {
    // One flag per cell at X * n + Y: on a side of 10, cell (3, 4) uses flag 34.
    std::vector<char> seen(n * n, 0);
    // Returns true on the first visit only, so a cell is queued once and the walk ends even if the
    // connections form a loop.
    auto mark = [&](const cell* c) {
        char& flag = seen[static_cast<size_t>(c->X) * n + static_cast<size_t>(c->Y)];
        const bool fresh = flag == 0;
        flag = 1;
        return fresh;
    };
    mark(&from);
    std::vector<std::pair<const cell*, int>> walk{{&from, 0}};
    // The vector is both queue and result. It grows during the loop, so cells are reached by index
    // and the pair is copied: a reference could dangle after emplace_back.
    for (size_t i = 0; i < walk.size(); ++i) {
        const auto [c, d] = walk[i];
        // Cells at the limit are listed but not expanded, so a limit of 0 yields just the starting
        // cell.
        if (d == maxSteps) continue;
        for (const cell* next : c->connections) {
            if (mark(next)) walk.emplace_back(next, d + 1);
        }
    }
    return walk;
}

std::string at(const cell* c) {
    char text[32];
    std::snprintf(text, sizeof(text), "(%d, %d)", c->X, c->Y);
    return text;
}

// Only the four direct neighbours count: a diagonal step sums to 2 and the cell itself to 0.
bool adjacent(const cell& a, const cell& b) { return std::abs(a.X - b.X) + std::abs(a.Y - b.Y) == 1; }

// A value per grid cell.
template <class T>
class PerCell {
public:
    // Flags are stored as char, not bool, because std::vector<bool> cannot hand out the plain
    // reference that operator[] returns.
    PerCell(size_t n, T initial) : n_(n), values_(n * n, initial) {}
    T& operator[](const cell* c) { return values_[static_cast<size_t>(c->X) * n_ + static_cast<size_t>(c->Y)]; }

private:
    size_t n_;
    std::vector<T> values_;
};

// Proves that the rooms form a tree: links must be mutual and join neighbours, there must be one
// fewer than rooms, and every room must be reached from the start. Each path is then the only one,
// so the depth found by walking is the one dist must hold.
std::string treeProblems(const LevelLayout& gen, const std::vector<const cell*>& rooms, bool withDoors) {
    const size_t side = gen.space.size();
    PerCell<char> isRoom(side, 0);
    for (const cell* c : rooms) isRoom[c] = 1;
    size_t links = 0;
    for (const cell* c : rooms) {
        for (const cell* n : c->connections) {
            if (!isRoom[n]) return at(c) + " is connected outside the main region";
            if (!adjacent(*c, *n)) return at(c) + " is connected to a cell that is not its neighbour";
            if (!n->CheckConnection(c)) return at(c) + " -> " + at(n) + " is one way";
            if (std::count(c->connections.begin(), c->connections.end(), n) != 1) return at(c) + " lists a link twice";
            int doors = 0;
            for (const auto& d : c->doors) {
                const AutomaticDoorScr* scr = d.get();
                if (!scr) return at(c) + " lists a destroyed door";
                // A door may name its two cells in either order.
                const bool joins =
                    (scr->firstX == c->X && scr->firstY == c->Y && scr->secondX == n->X && scr->secondY == n->Y) ||
                    (scr->firstX == n->X && scr->firstY == n->Y && scr->secondX == c->X && scr->secondY == c->Y);
                if (joins) ++doors;
            }
            if (withDoors && doors != 1) return at(c) + " -> " + at(n) + " has " + std::to_string(doors) + " doors";
        }
        links += c->connections.size();
        // One door per link was checked above, so equal counts rule out a door that belongs to no
        // link.
        if (withDoors && c->doors.size() != c->connections.size()) return at(c) + " has doors without connections";
    }
    // Every link is counted from both ends: 5 rooms need 4 links, which is 8 entries.
    if (links != 2 * (rooms.size() - 1)) return "the room tree has " + std::to_string(links / 2) + " links";
    int deepest = 0;
    // -1 stands for a room the walk never reached, as real depths start at 0.
    PerCell<int> depths(side, -1);
    for (const auto& [c, d] : treeWalk(*gen.startCell, std::numeric_limits<int>::max(), side)) depths[c] = d;
    for (const cell* c : rooms) {
        const int depth = depths[c];
        if (depth < 0) return at(c) + " is not reached from the start";
        if (depth != c->dist)
            return at(c) + " has dist " + std::to_string(c->dist) + ", depth " + std::to_string(depth);
        deepest = std::max(deepest, depth);
    }
    if (deepest != gen.greatestDistance) return "greatest distance " + std::to_string(gen.greatestDistance);
    return {};
}

// A gate needs at least three connections, no group of its own and no other gate within
// gateSpacing steps along the connections.
std::string gateProblems(const LevelLayout& gen, const std::vector<const cell*>& rooms, int gateSpacing) {
    PerCell<char> nearGates(gen.space.size(), 0);
    for (const cell* g : gen.gateList) {
        if (g->freeNum != -2 || g->connections.size() < 3) return at(g) + " is a gate but no junction";
        if (g->spaceGroup) return "gate " + at(g) + " belongs to a group";
        for (const auto& [c, steps] : treeWalk(*g, gateSpacing, gen.space.size())) {
            if (c != g && c->freeNum == -2) return "gates " + at(g) + " and " + at(c) + " are too close";
            // Remembers the cells around every gate for the second loop, which needs to know which
            // junctions were ruled out by distance.
            nearGates[c] = 1;
        }
    }
    for (const cell* c : rooms) {
        if (c->freeNum == -2) continue;
        if (std::find(gen.gateList.begin(), gen.gateList.end(), c) != gen.gateList.end())
            return at(c) + " is listed as a gate";
        // The choice is greedy: a junction left out lies close to some gate.
        if (c->connections.size() >= 3 && !nearGates[c]) return "junction " + at(c) + " could still be a gate";
    }
    return {};
}

std::string groupProblems(const LevelLayout& gen, const std::vector<const cell*>& rooms) {
    if (gen.gateList.empty() != gen.groupList.empty()) return "gates and groups disagree";
    // Ownership is rebuilt from the member lists, which shows up cells in two groups and can be
    // compared with each cell's own spaceGroup.
    PerCell<const isolatedGroup*> owner(gen.space.size(), nullptr);
    for (const auto& group : gen.groupList) {
        if (group->cellsContains.empty()) return "an empty group";
        for (const cell* c : group->cellsContains) {
            if (owner[c]) return at(c) + " is in two groups";
            owner[c] = group.get();
            if (c->spaceGroup != group.get()) return at(c) + " has the wrong spaceGroup";
            if (c->freeNum == -2) return "gate " + at(c) + " is a group member";
        }
    }
    for (const cell* c : rooms) {
        if (gen.groupList.empty()) {
            if (c->spaceGroup) return at(c) + " has a group without gates";
            continue;
        }
        if (c->freeNum != -2 && !owner[c]) return at(c) + " is in no group";
        for (const cell* n : c->connections) {
            // Two joined cells that are not gates must share a group, so groups can only meet at a
            // gate.
            if (c->freeNum != -2 && n->freeNum != -2 && n->spaceGroup != c->spaceGroup) {
                return at(c) + " and " + at(n) + " are joined but in different groups";
            }
        }
    }
    for (const cell* g : gen.gateList) {
        std::vector<const isolatedGroup*> expected;
        for (const cell* n : g->connections) {
            // Two neighbours in the same group add it once: a junction of three rooms in two
            // groups expects two entries.
            if (n->freeNum != -2 && std::find(expected.begin(), expected.end(), n->spaceGroup) == expected.end()) {
                expected.push_back(n->spaceGroup);
            }
        }
        std::vector<const isolatedGroup*> listed(g->connectedGroups.begin(), g->connectedGroups.end());
        // Sorting makes the order of listing irrelevant, while a group listed twice still counts
        // as a mismatch.
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        if (expected != listed) return "gate " + at(g) + " lists groups it does not border";
    }
    // A group needs one gate slot for each gate that lists it, so three bordering gates mean three
    // slots.
    for (const auto& group : gen.groupList) {
        size_t border = 0;
        for (const cell* g : gen.gateList) {
            border +=
                static_cast<size_t>(std::count(g->connectedGroups.begin(), g->connectedGroups.end(), group.get()));
        }
        if (group->gates.size() != border) return "a group's gate slots do not match its gates";
    }
    return {};
}

std::string problems(const LevelLayout& gen, int gateSpacing, int biomes, bool withDoors) {
    if (!gen.startCell) return "no start cell";
    // Gates are kept apart from the main region in the layout, but the checks treat both as rooms.
    std::vector<const cell*> rooms(gen.mainRegion.begin(), gen.mainRegion.end());
    rooms.insert(rooms.end(), gen.gateList.begin(), gen.gateList.end());
    for (const cell* c : rooms) {
        if (c->biomID < 1 || c->biomID > biomes) return at(c) + " has biome " + std::to_string(c->biomID);
    }
    // All rooms have a biome of at least 1 by now, so a higher count means some other cell has one
    // too. With 24 rooms, 25 cells with a biome reveal one outside.
    size_t withBiome = 0;
    for (const auto& column : gen.space) {
        for (const auto& c : column) withBiome += c->biomID != 0 ? 1 : 0;
    }
    if (withBiome != rooms.size()) return "a cell outside the main region has a biome";
    // The list is built in full before the loop starts, so all three checks run even when the
    // first has found something. They must therefore cope with a broken tree; the order only
    // decides which problem is reported.
    for (const auto& check :
         {treeProblems(gen, rooms, withDoors), gateProblems(gen, rooms, gateSpacing), groupProblems(gen, rooms)}) {
        if (!check.empty()) return check;
    }
    return {};
}

} // namespace

// A bare layout is checked without doors, and its spacing and biome count come from the settings
// it was made with.
std::string layoutProblems(const LevelLayout& layout, const LayoutSettings& settings) {
    return problems(layout, settings.transitionMinFreeSpace, settings.biomes, false);
}

// Doors are demanded only if the generator has a door template; the caller supplies the gate
// spacing.
std::string layoutProblems(const mapGenerator& gen, int gateSpacing) {
    return problems(gen, gateSpacing, gen.biomes, static_cast<bool>(gen.door));
}

} // namespace deeper::leveltest
