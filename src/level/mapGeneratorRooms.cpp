// The cell operations that place rooms, scatter gate activators and link the
// rooms' waypoint graphs.
#include "level/GateRoomScr.h"
#include "level/OneBlockRoom.h"
#include "level/RoomsLIb.h"
#include "level/mapGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/math/Random.h"

#include <cstdlib>
#include <string>

namespace deeper {

// Picks the room type from the number and arrangement of the corridors, and the quarter turns that
// fit it to them. A corner with directions 1 and 2 gives type 1, rotation 1; with 0 and 3 it gives
// rotation 3.
LevelLayout::RoomShape LevelLayout::roomShapeFor(const std::vector<int32_t>& d) {
    switch (d.size()) {
    case 1:
        return {0, d[0]};
    case 2:
        // Directions two apart are opposite, so this is a straight room: 0 and 2 need no turn, 1
        // and 3 need one.
        if (std::abs(d[0] - d[1]) == 2) return {2, (d[0] == 1 || d[0] == 3) ? 1 : 0};
        // A corner; directions 3 and 0 wrap round.
        return {1, std::abs(d[1] - d[0]) == 3 ? 3 : std::min(d[0], d[1])};
    case 3: {
        // The four directions sum to 6, so the remainder is the closed side. Corridors 0, 1 and 3
        // leave 2, which gives rotation 3; a closed side 3 gives 0.
        const int32_t missing = 6 - d[0] - d[1] - d[2];
        return {3, missing < 3 ? missing + 1 : 0};
    }
    case 4:
        return {4, 0};
    default:
        return {0, 0}; // a level of a single cell
    }
}

void LevelLayout::cell::SetRoom(Transform& parent, Vec3 pos, RoomsLIb& lib) {
    // Entry i is the direction of connections[i]; InitGate and ConnectNavSystems rely on the two
    // lists staying parallel.
    connectDirections.assign(connections.size(), 0);
    for (size_t i = 0; i < connections.size(); ++i) connectDirections[i] = checkDirection(*connections[i]);
    const RoomShape shape = roomShapeFor(connectDirections);
    rotation = shape.rotation;

    // biomID counts from 1, the catalogue's biomes from 0.
    const SceneObject* original = lib.GetRandomRoom(shape.type, biomID - 1);
    if (!original) {
        throw DataError("room catalogue \"" + lib.object().name + "\" has no room of type " +
                        std::to_string(shape.type) + " for biome " + std::to_string(biomID - 1));
    }
    SceneObject& copy = Instantiate(*original, parent.scene(), parent.position() + pos,
                                    eulerDegrees(0.0f, 90.0f * static_cast<float>(rotation), 0.0f), &parent);
    // Recorded before the checks that can throw, so that Delete can still find and destroy the
    // room after a failed generation.
    connectedRoom = copy;

    navigationPoints = copy.getComponent<WayPoints>();
    if (!navigationPoints) throw DataError("room \"" + original->name + "\" has no WayPoints");
    navigationPoints->initializeConnections();
    directionIds = navigationPoints->connectedCellIds;
    // The ids get the same quarter turns as the room itself.
    WayPoints::turnDirections(*directionIds, rotation);

    roomScr = copy.getComponent<OneBlockRoom>();
    if (!roomScr) throw DataError("room \"" + original->name + "\" has no OneBlockRoom");
    roomScr->Init();
    // Rooms start hidden; enabl shows them when the player or a door needs them.
    copy.setActive(false);
}

// Scatters the activators for each gate side among the rooms of the group it borders. Both this
// cell and the group's cells must have been through SetRoom, since their room scripts are used
// here.
void LevelLayout::cell::InitGate() {
    GateRoomScr* gate = connectedRoom->getComponent<GateRoomScr>();
    if (!gate) throw DataError("gate room \"" + connectedRoom->name + "\" has no GateRoomScr");
    gate->Init();
    for (size_t i = 0; i < connections.size(); ++i) {
        const auto side = gate->getItemsActivatorsByDirection(connectDirections[i], rotation);
        if (!side) continue;
        isolatedGroup* group = connections[i]->spaceGroup;
        if (!group) {
            throw MissingReferenceError("the gate cell (" + std::to_string(X) + ", " + std::to_string(Y) +
                                        ") borders a cell without a group");
        }
        group->GenItemsActivators(*side->items, *side->ids, *gate, side->realDir);
    }
}

// Offers each item to randomly drawn rooms of the group. A room that refuses one is dropped for
// the remaining items too, and whatever is left when no rooms remain goes to the gate. If two
// rooms take one item each and then refuse, the third of three items ends up there.
void LevelLayout::isolatedGroup::GenItemsActivators(const std::vector<AssetRef<Prefab>>& items,
                                                    const std::vector<int32_t>& ids, GateRoomScr& gate, int32_t dir) {
    if (items.empty()) return;
    // A copy, because refusals shrink the list while the group must keep its cells.
    std::vector<cell*> candidates = cellsContains;
    size_t i = 0;
    while (i < items.size() && !candidates.empty()) {
        const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())));
        if (i >= ids.size()) throw IndexError("a gate side has fewer item ids than items");
        if (candidates[k]->roomScr->GenObject(items[i]->root(), ids[i])) {
            ++i; // the same room may take the next item too
        } else {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    if (i == items.size()) return;
    const std::vector<AssetRef<Prefab>> problemItems(items.begin() + static_cast<std::ptrdiff_t>(i), items.end());
    const std::vector<int32_t> problemIds(ids.begin() + static_cast<std::ptrdiff_t>(std::min(i, ids.size())),
                                          ids.end());
    gate.GenMechanics(problemItems, problemIds, dir);
}

void LevelLayout::cell::ConnectNavSystems(int32_t mapID) {
    std::vector<WayPoints*> graphs;
    graphs.reserve(connections.size());
    // Graph i belongs to connectDirections[i], so neighbours are added in the order of
    // connections.
    for (cell* c : connections) graphs.push_back(c->navigationPoints.get());
    navigationPoints->linkToNeighbours(mapID, connectDirections, graphs);
}

} // namespace deeper
