/*
 * Builds a small world for monster tests out of real components: a map grid, rooms with waypoint
 * graphs, walls, a player and bodies for monsters. A test lays out rooms, connects them and calls
 * linkRooms, or calls home for a single room, then adds a monster and advances time with frames.
 * The scene is the active one for as long as the world lives.
 */
#include "MonsterFixture.h"

#include "lighting/LightDrawOptimizer.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

namespace deeper::monstertest {

MonsterWorld::MonsterWorld(int gridSide) {
    Scene::setActive(&scene);
    Time::reset();
    // A fixed seed, so that random choices repeat from run to run.
    Random::initState(7);
    // A static shared by all tests, so it is cleared here and again in the destructor.
    LightDrawOptimizer::PlayerLighting = 0.0f;
    gen = &scene.create("Map").addComponent<mapGenerator>();
    gen->createGrid(gridSide);
    player = &scene.create("Player");
    player->tag = "entity";
    auto& box = player->addComponent<BoxCollider>();
    box.setSize(Vec3{0.4f, 1.0f, 0.4f});
    // Raises the box by half its height, so the player's origin is at its base.
    box.setCenter(Vec3{0.0f, 0.5f, 0.0f});
    placePlayer(Vec3{100.0f, 0.0f, 100.0f}); // far away until a test places it
}

MonsterWorld::~MonsterWorld() {
    LightDrawOptimizer::PlayerLighting = 0.0f;
    Scene::setActive(nullptr);
}

// Offsets are relative to the cell's position, and a point's index is its place in the list. The
// graph's lists must be filled before initializeConnections, and the cell takes its direction ids
// after it. The cell must exist, as the pointer is not checked.
WayPoints& MonsterWorld::room(int x, int y, const std::vector<Vec3>& offsets, const std::vector<std::string>& links,
                              const std::string& doors) {
    mapGenerator::cell& c = *gen->cellAt(x, y);
    SceneObject& root = scene.create("Room " + std::to_string(x) + "," + std::to_string(y));
    root.transform().setPosition(gen->cellPosition(c));
    auto& graph = root.addComponent<WayPoints>();
    for (size_t i = 0; i < offsets.size(); ++i) {
        SceneObject& marker = scene.create("Point " + std::to_string(i), &root);
        marker.transform().setLocalPosition(offsets[i]);
        graph.pointsPos.emplace_back(&marker.transform());
    }
    graph.pointsConnections = links;
    graph.connectingPointsInfo = doors;
    graph.initializeConnections();
    c.navigationPoints = Ref<WayPoints>(&graph);
    c.directionIds = graph.connectedCellIds;
    c.connectedRoom = root;
    rooms_.push_back(&c);
    return graph;
}

WayPoints& MonsterWorld::home(const std::vector<Vec3>& offsets, const std::vector<std::string>& links) {
    WayPoints& graph = room(1, 1, offsets, links);
    linkRooms();
    return graph;
}

// Joins the cells both ways. Call it before linkRooms, which reads these connections.
void MonsterWorld::connect(int ax, int ay, int bx, int by) {
    mapGenerator::cell& a = *gen->cellAt(ax, ay);
    mapGenerator::cell& b = *gen->cellAt(bx, by);
    a.Connect(b, nullptr, gen->cellSize);
    b.Connect(a, nullptr, gen->cellSize);
}

// Rooms get their ids in the order they were made. Directions are worked out for every room before
// any navigation is joined, and cleared first so that a second call does not double them.
void MonsterWorld::linkRooms() {
    gen->roomsField = rooms_;
    for (mapGenerator::cell* c : rooms_) {
        c->connectDirections.clear();
        for (const mapGenerator::cell* n : c->connections) c->connectDirections.push_back(c->checkDirection(*n));
    }
    for (size_t id = 0; id < rooms_.size(); ++id) rooms_[id]->ConnectNavSystems(static_cast<int32_t>(id));
}

// Makes the body, head and feelers only; the Monster component is not added here.
SceneObject& MonsterWorld::monsterObject(Vec3 pos, const std::string& name) {
    SceneObject& o = scene.create(name);
    o.tag = "entity";
    o.transform().setPosition(pos);
    auto& body = o.addComponent<CharacterBody>();
    body.setRadius(0.3f);
    body.setHeight(1.6f);
    scene.create("Head", &o).transform().setLocalPosition(Vec3{0.0f, 0.6f, 0.0f});
    scene.create("Feelers", &o);
    return o;
}

SceneObject& MonsterWorld::wall(Vec3 centre, Vec3 size) {
    SceneObject& o = scene.create("Wall");
    o.transform().setPosition(centre);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

testPlayer& MonsterWorld::playerBehaviour() {
    SceneObject& eye = scene.create("Eye", player);
    eye.transform().setLocalPosition(Vec3{0.0f, 0.9f, 0.0f});
    auto behaviour = std::make_unique<testPlayer>();
    behaviour->cam = &eye.addComponent<Camera>();
    Light& lighter = eye.addComponent<Light>();
    lighter.range = 10.0f;
    lighter.intensity = 2.0f;
    lighter.spotAngle = 60.0f;
    lighter.innerSpotAngle = 40.0f;
    behaviour->lighter = &lighter;
    // Disabled before it is attached, so that it only holds the camera and light and does not run
    // as a player.
    behaviour->setEnabledBeforeAttach(false);
    return static_cast<testPlayer&>(player->addComponent(std::move(behaviour)));
}

void MonsterWorld::placePlayer(Vec3 base) { player->transform().setPosition(base); }

// Runs fixed steps of 1/60 second, so 60 frames are one second. Time is not reset here, so calls
// follow on from each other.
void MonsterWorld::frames(int count) {
    FrameHooks hooks;
    hooks.scene = [this] { return &scene; };
    hooks.physicsStep = [this](float dt) { physics.step(dt); };
    FrameLoop loop(hooks);
    loop.runFixed(count, 1.0f / 60.0f);
}

} // namespace deeper::monstertest
