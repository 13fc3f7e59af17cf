#pragma once

#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "navigation/WayPoints.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace deeper {
class Light;
class testPlayer;
} // namespace deeper

namespace deeper::monstertest {

// A small world for one or two monsters: a physics world, a scene with a "Map"
// generator over a grid of the given side (no rooms until asked), and a player
// figure named "Player" and tagged "entity": a box collider of 0.4 x 1 x 0.4 whose base point is its
// feet. Frames run with a physics step, at 60 frames per second.
struct MonsterWorld {
    explicit MonsterWorld(int gridSide = 3);
    ~MonsterWorld();

    // A room in cell (x, y): a graph with markers at the given offsets from the
    // cell's centre (y as given), its connection strings and door declarations,
    // already built; the cell keeps it as its graph.
    WayPoints& room(int x, int y, const std::vector<Vec3>& offsets, const std::vector<std::string>& links,
                    const std::string& doors = "");
    // A one-room level in cell (1, 1), centred on (10, 0, 10): points at the given
    // offsets (the first at the centre by default), linked as given, no doors.
    WayPoints& home(const std::vector<Vec3>& offsets = {Vec3{0.0f}}, const std::vector<std::string>& links = {"0"});
    // Joins two adjacent cells both ways.
    void connect(int ax, int ay, int bx, int by);
    // Binds every room's door points to the rooms behind them and fills roomsField
    // in the order the rooms were made.
    void linkRooms();

    // A monster standing at pos facing +z: a character body of radius 0.3 and
    // height 1.6 (origin at its centre), a head 0.6 above the origin, the feelers
    // at the origin, walking at 2 units per second, its origin pos.y above the
    // waypoints; it navigates in the first room made.
    template <class T = Monster>
    T& monster(Vec3 pos, const std::string& name = "Monster");
    // A wall: a static box collider on the layer "Default".
    SceneObject& wall(Vec3 centre, Vec3 size);

    void placePlayer(Vec3 base);
    // Gives the player figure the player's behaviour (switched off, so it stands
    // still), a camera at its eye and a lighter: a spot light along +z, unlit.
    testPlayer& playerBehaviour();
    void frames(int count);

    PhysicsWorld physics;
    Scene scene{"monsters"};
    mapGenerator* gen = nullptr;
    SceneObject* player = nullptr;

private:
    SceneObject& monsterObject(Vec3 pos, const std::string& name);
    std::vector<mapGenerator::cell*> rooms_;
};

template <class T>
T& MonsterWorld::monster(Vec3 pos, const std::string& name) {
    SceneObject& o = monsterObject(pos, name);
    T& m = o.addComponent<T>();
    m.monsterName = name;
    m.moveSpeed = 2.0f;
    m.head = o.transform().children().front();
    m.navRaycaster = o.transform().children().back();
    m.player = player;
    m.changeDestination = true;
    m.heigth = pos.y;
    if (!rooms_.empty()) m.poisd = rooms_.front()->navigationPoints;
    return m;
}

} // namespace deeper::monstertest
