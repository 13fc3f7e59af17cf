// The second half of GenMap: rooms, the elevator, the player, the monsters and the
// minimap. It goes on with the random draws of the layout, in a fixed order.
#include "level/OneBlockRoom.h"
#include "level/RoomsLIb.h"
#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <exception>

namespace deeper {

// With cellSize 10, cell (2, 3) stands at (20, 0, 30). positionToCell is the inverse, once the
// generator's own position is taken off.
Vec3 mapGenerator::cellPosition(const cell& c) const {
    return Vec3{cellSize * static_cast<float>(c.X), 0.0f, cellSize * static_cast<float>(c.Y)};
}

// The order is fixed: spawning needs the rooms' roomScr, and the minimap reads roomsField, which
// placeRooms fills last.
void mapGenerator::PopulateMap() {
    placeRooms();
    spawnPlayerAndMonsters();
    drawMiniMap();
}

// Gives every cell its room and leaves mainRegion as ordinary cells, then the elevator, then the
// gates; a cell's index there is its map id. Changing the order of the steps changes what a given
// random state builds.
void mapGenerator::placeRooms() {
    farList.clear();
    for (cell* c : mainRegion) {
        // With a greatestDistance of 8, cells at dist 4 and beyond qualify. The elevator cell
        // stays in farList after it leaves mainRegion, so a monster can be placed there too.
        if (c->dist >= greatestDistance / 2) farList.push_back(c);
    }
    // update counts this as a failed generation and tries again with a new layout, until
    // kMaxFailedGenerations is reached.
    if (farList.empty()) throw IndexError("the level has no room cell");
    elevatorCell = farList[static_cast<size_t>(Random::Range(0, static_cast<int>(farList.size())))];

    Transform& parent = transform();
    elevatorCell->SetRoom(parent, cellPosition(*elevatorCell), *elevatorsLib);
    mainRegion.erase(std::find(mainRegion.begin(), mainRegion.end(), elevatorCell));
    for (cell* c : mainRegion) c->SetRoom(parent, cellPosition(*c), *roomLib);
    for (cell* gate : gateList) {
        gate->SetRoom(parent, cellPosition(*gate), *gateRoomsLib);
        gate->InitGate(); // every group's rooms stand by now
    }
    mainRegion.push_back(elevatorCell);
    mainRegion.insert(mainRegion.end(), gateList.begin(), gateList.end());

    for (size_t id = 0; id < mainRegion.size(); ++id) {
        try {
            // A room that fails here keeps its place and id, so the ids of the rooms after it do
            // not shift.
            mainRegion[id]->ConnectNavSystems(static_cast<int32_t>(id));
        } catch (const std::exception&) {
            Log::error("A room don't have working nav sys");
        }
    }
    roomsField = mainRegion;
}

void mapGenerator::spawnPlayerAndMonsters() {
    // All templates are looked up before spawned_ is cleared, because templateFor searches that
    // list. After an earlier generation, player still refers to the old copy.
    const Ref<SceneObject> playerSource = templateFor(player);
    std::vector<Ref<SceneObject>> monsterSources;
    monsterSources.reserve(monster.size());
    for (const Ref<SceneObject>& m : monster) monsterSources.push_back(templateFor(m));
    spawned_.clear();

    // A level scene without a player template (a viewer) still shows its start room.
    if (playerSource) player = spawnFromTemplate(*startCell->roomScr, playerSource);
    startCell->enabl(true);
    // No grid cell has these coordinates, so the next trackPlayer sees a change of cell and shows
    // the rooms behind open doors.
    posX = -1;
    posY = -1;

    for (size_t i = 0; i < monster.size(); ++i) {
        // Each monster draws its cell independently, so several can share one.
        cell* c = farList[static_cast<size_t>(Random::Range(0, static_cast<int>(farList.size())))];
        Ref<SceneObject>& m = monster[i];
        m = spawnFromTemplate(*c->roomScr, monsterSources[i]);
        if (Monster* brain = m->getComponent<Monster>()) {
            // The player is spawned before the monsters so that this hands over the copy in the
            // level, not the template.
            brain->player = player;
            brain->poisd = c->navigationPoints;
        }
    }
}

// Maps a copy back to the template it was made from; a handle that is not a recorded copy is taken
// to be a template already and comes back unchanged.
Ref<SceneObject> mapGenerator::templateFor(const Ref<SceneObject>& wanted) const {
    for (const Spawned& s : spawned_) {
        if (s.copy.sameHandle(wanted)) return s.source;
    }
    return wanted;
}

Ref<SceneObject> mapGenerator::spawnFromTemplate(OneBlockRoom& room, const Ref<SceneObject>& source) {
    Ref<SceneObject> copy = room.spawn(*source);
    // Recorded at once, so that if a later spawn throws, deleteOldLevel still finds this copy.
    spawned_.push_back({copy, source});
    return copy;
}

// Each cell is a 3 by 3 block with centres 4 pixels apart, which leaves a one-pixel gap between
// neighbours. With mapSize 5 the side is 27, and cell (0, 0) is centred on (5, 24), cell (4, 4) on
// (21, 8).
void mapGenerator::drawMiniMap() {
    const int n = mapSize;
    const int side = 4 * n + 7;
    // White to begin with, every byte 255 as fill(Colors::white) writes it, in one go.
    const size_t bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 4u;
    miniMapTexture =
        std::make_shared<Texture>(side, side, std::vector<uint8_t>(bytes, uint8_t{255}), Texture::Format::Rgba8);
    miniMapTexture->filter = Texture::Filter::Point;
    Texture& tex = *miniMapTexture;
    for (const cell* c : roomsField) {
        const int cx = 4 * c->X + 5;
        const int cy = 4 * n + 4 - 4 * c->Y;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx != 0 || dy != 0) tex.setPixel(cx + dx, cy + dy, Colors::black);
            }
        }
        if (c->freeNum == -2) tex.setPixel(cx, cy, Colors::red);
        // Higher Y is drawn lower, so +z is down the picture.
        static constexpr int kGap[4][2] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
        for (int32_t d : c->connectDirections) {
            // Other values would index past the four entries of kGap. Direction 0 marks the gap
            // towards Y + 1, 1 towards X + 1, 2 towards Y - 1 and 3 towards X - 1.
            if (d < 0 || d > 3) continue;
            tex.setPixel(cx + kGap[d][0], cy + kGap[d][1], Colors::black);
        }
    }
    tex.apply();
    if (Material* material = miniMap.get()) material->mainTexture = miniMapTexture;
}

} // namespace deeper
