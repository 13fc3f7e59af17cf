// Which rooms are shown: the player's room and those behind the open doors next
// to it. The doors ask for rooms to be shown when they open and hidden when they
// have closed; the generator follows the player's cell.
#include "level/AutomaticDoorScr.h"
#include "level/mapGenerator.h"
#include "platform/core/Errors.h"

#include <string>

namespace deeper {

void LevelLayout::cell::enabl(bool enabled) {
    SceneObject* room = connectedRoom.get();
    if (room && room->activeSelf() != enabled) room->setActive(enabled);
}

void LevelLayout::cell::IsPlayerDislocation() {
    // A door that fails to show its rooms ends the walk; the player's own room is
    // already shown.
    try {
        for (const Ref<AutomaticDoorScr>& d : doors) {
            if (d->open) d->drawRooms();
        }
    } catch (const std::exception&) {
    }
}

void mapGenerator::trackPlayer() {
    const SceneObject* spawned = player.get();
    if (!spawned || space.empty()) return;
    const IVec2 at = positionToCell(spawned->transform().position());
    if (at.x == posX && at.y == posY) return;
    posX = at.x;
    posY = at.y;
    // A player outside the grid (falling out of the level) has no rooms to show.
    if (cell* c = cellAt(at.x, at.y)) c->IsPlayerDislocation();
}

void mapGenerator::drawRooms(int firstX, int firstY, int secondX, int secondY, bool playerHere) {
    const bool first = firstX == posX && firstY == posY;
    const bool second = secondX == posX && secondY == posY;
    if (!first && !second) return;
    cell* a = cellAt(firstX, firstY);
    cell* b = cellAt(secondX, secondY);
    if (!a || !b) throw IndexError("a door names a cell outside the grid");
    if (playerHere) {
        a->playerHere = true;
        b->playerHere = true;
    }
    a->enabl(true);
    b->enabl(true);
}

void mapGenerator::setEnable(int X, int Y, bool enable) {
    if (cell* c = cellAt(X, Y)) c->enabl(enable);
}

Transform& mapGenerator::getRoomTransform(Vec3 pos) const {
    const IVec2 at = positionToCell(pos);
    const cell* c = cellAt(at.x, at.y);
    if (!c) throw IndexError("no cell at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    if (!c->connectedRoom) {
        throw MissingReferenceError("the cell (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                    ") holds no room");
    }
    return c->connectedRoom->transform();
}

void mapGenerator::optimiseRendering(const SceneObject* entity) {
    if (!entity || space.empty()) return;
    const IVec2 at = positionToCell(entity->transform().position());
    const int x = at.x;
    const int y = at.y;
    if (x == posX && y == posY) return;
    setEnable(x, y, true);
    setEnable(x, y + 1, true);
    setEnable(x + 1, y, true);
    setEnable(x - 1, y, true);
    setEnable(x, y - 1, true);
    setEnable(x + 1, y + 1, false);
    setEnable(x + 1, y - 1, false);
    setEnable(x - 1, y + 1, false);
    setEnable(x - 1, y - 1, false);
    setEnable(x - 2, y, false);
    setEnable(x + 2, y, false);
    setEnable(x, y + 2, false);
    setEnable(x, y - 2, false);
    posX = x;
    posY = y;
}

} // namespace deeper
