/*
 * Builds small room prefabs in code and hands them to tests through catalogues on a scene. A
 * RoomSpec goes through makeRoomTemplate, which derives the exits from the room type and uses that
 * one list for the navigation graph and the gate sides, so the two agree. RoomKit::get builds the
 * whole set on its first call and keeps it; addKitCatalogues then puts the set into a scene and
 * points a generator at it. The templates are shared between callers, so a test that wants to
 * change one should make its own with makeRoomTemplate. At the end, runFrames drives a scene
 * through the host loop.
 */
#include "RoomKit.h"

#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/LevelComponents.h"
#include "level/OneBlockRoom.h"
#include "level/RoomsLIb.h"
#include "level/button.h"
#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "level/mapGenerator.h"
#include "level/storageItemsGenerator.h"
#include "navigation/NavigationTypes.h"
#include "navigation/WayPoints.h"
#include "objects/ObjectComponents.h"
#include "objects/throwable.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"

#include <string>

namespace deeper::leveltest {
namespace {

// Unit vectors indexed by exit direction: 0 is +z, 1 is +x, 2 is -z and 3 is -x. Adding a rotation
// modulo 4 to an index therefore gives the direction after that many quarter turns.
const Vec3 kDirection[4] = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}};

// The height matters to the storages: a spot at y = 1 holds a "crate" of height 0.25 at y = 1.25.
std::shared_ptr<Prefab> makeItem(const char* name, float height) {
    auto prefab = std::make_shared<Prefab>();
    SceneObject& root = prefab->holderScene().create(name, &prefab->holder());
    root.tag = "throwable";
    root.addComponent<throwable>().height = height;
    return prefab;
}

// The position is local, so a spot or socket is given relative to its own parent and not to the
// room.
SceneObject& child(SceneObject& parent, const std::string& name, Vec3 at) {
    SceneObject& c = parent.scene().create(name, &parent);
    c.transform().setLocalPosition(at);
    return c;
}

// Point 0 is the centre and point k + 1 is the door of exits[k]. For exits {0, 2} the connections
// become "1 2", "0", "0" and the door info becomes "1:0 2:2", where each pair is a point number
// and the direction it faces.
void addGraph(SceneObject& root, const std::vector<int32_t>& exits) {
    auto& graph = root.addComponent<WayPoints>();
    graph.pointsPos.emplace_back(&child(root, "Point 0", Vec3{0.0f, 0.5f, 0.0f}).transform());
    std::string centre;
    std::string doors;
    for (size_t k = 0; k < exits.size(); ++k) {
        const int32_t e = exits[k];
        SceneObject& p = child(root, "Point " + std::to_string(k + 1), kDirection[e] * 4.5f + Vec3{0.0f, 0.5f, 0.0f});
        graph.pointsPos.emplace_back(&p.transform());
        centre += (k ? " " : "") + std::to_string(k + 1);
        doors += (k ? " " : "") + std::to_string(k + 1) + ":" + std::to_string(e);
    }
    // Entry i of pointsConnections belongs to entry i of pointsPos, so the centre's list goes in
    // first and is followed by one link back to the centre for each door.
    graph.pointsConnections.push_back(centre);
    for (size_t k = 0; k < exits.size(); ++k) graph.pointsConnections.push_back("0");
    graph.connectingPointsInfo = doors;
}

void addGateSides(SceneObject& root, const std::vector<int32_t>& exits, int fusesPerSide, bool wholly,
                  const std::shared_ptr<Prefab>& fuse) {
    auto& gate = root.addComponent<GateRoomScr>();
    // These tables let an exit direction pick its own side's member, so the loop below needs no
    // branch per side. Sides that are not exits keep empty lists.
    GateRoomScr::Items* items[4] = {&gate.zeroDirItems, &gate.oneDirItems, &gate.twoDirItems, &gate.threeDirItems};
    GateRoomScr::Ids* ids[4] = {&gate.zeroDirIds, &gate.oneDirIds, &gate.twoDirIds, &gate.threeDirIds};
    GateRoomScr::Controllers* controllers[4] = {&gate.ZeroDirControllers, &gate.oneDirControllers,
                                                &gate.twoDirControllers, &gate.threeDirControllers};
    GateRoomScr::Gates* gates[4] = {&gate.zeroGates, &gate.oneGates, &gate.twoGates, &gate.threeGates};
    for (int32_t e : exits) {
        const auto s = static_cast<size_t>(e);
        for (int f = 0; f < fusesPerSide; ++f) {
            // One pass adds one item, one id and one controller to the side. The three lists must
            // stay equally long, because the template check reports a side with fewer ids than
            // items or more controllers than fuses.
            items[s]->emplace_back(fuse);
            ids[s]->push_back(RoomKit::kFuseId);
            SceneObject& box = child(root, "Box " + std::to_string(e) + "." + std::to_string(f), kDirection[e] * 3.0f);
            box.tag = "controller";
            auto& scr = box.addComponent<fuzeBox>();
            scr.placedFuzePos = &child(box, "Socket", Vec3{0.0f, 0.2f, 0.0f}).transform();
            controllers[s]->emplace_back(&scr);
        }
        SceneObject& leaf = child(root, "Gate " + std::to_string(e), kDirection[e] * 4.0f);
        auto& g = leaf.addComponent<GateScr>();
        g.closedPos = kDirection[e] * 4.0f;
        g.openedPos = kDirection[e] * 4.0f + Vec3{0.0f, 3.0f, 0.0f};
        g.operationTime = 1.0f;
        gates[s]->emplace_back(&g);
    }
    if (!wholly) return;
    // The full list is collected before a side is overwritten; merging in one loop would give the
    // first sides an incomplete list. At this point each exit side holds exactly one gate, so
    // front() is valid. With exits {0, 1, 2}, those three sides end with the same three gates and
    // side 3 stays empty.
    GateRoomScr::Gates all;
    for (int32_t e : exits) all.push_back(gates[static_cast<size_t>(e)]->front());
    for (int32_t e : exits) *gates[static_cast<size_t>(e)] = all;
}

void addElevator(SceneObject& root) {
    SceneObject& shaft = child(root, "Lift", Vec3{0.0f, 0.0f, -2.0f});
    auto& lift = shaft.addComponent<elevator>();
    lift.shaftDoor = &child(shaft, "Shaft door", Vec3{0.0f});
    lift.elevatorObj = &child(shaft, "Car", Vec3{0.0f});
    // The car must be set first, since its door is created under it. As a child of the car this
    // door follows the car's movement, while the shaft door is the car's sibling and does not.
    lift.elevatorDoor = &child(*lift.elevatorObj, "Car door", Vec3{0.0f});
    lift.openedSDpos = Vec3{1.2f, 0.0f, 0.0f};
    lift.downPos = Vec3{0.0f, -6.0f, 0.0f};
    lift.upPos = Vec3{0.0f, 6.0f, 0.0f};
    lift.openedElDoorPos = Vec3{1.0f, 0.0f, 0.0f};
    SceneObject& call = child(root, "Call", Vec3{1.0f, 1.2f, -1.0f});
    call.tag = "button";
    auto& b = call.addComponent<button>();
    b.state = 3;
    b.el = &lift;
}

} // namespace

void registerGameTypes() {
    registerLevelComponents();
    registerObjectComponents();
    registerNavigationTypes();
    registerRenderComponents();
    registerPhysicsComponents();
    registerAudioComponents();
}

std::shared_ptr<Prefab> makeRoomTemplate(const RoomSpec& spec) {
    // The two item prefabs are created once and shared by the templates made here, so a fuse in a
    // gate side and the kit's fuse are the same prefab.
    static const std::shared_ptr<Prefab> looseItem = makeItem("crate", 0.25f);
    static const std::shared_ptr<Prefab> fuse = makeItem("fuze", 0.1f);
    auto prefab = std::make_shared<Prefab>();
    const std::string name = std::string(spec.gate       ? "Gate room "
                                         : spec.elevator ? "Elevator room "
                                                         : "Room ") +
                             std::to_string(spec.type) + "." + std::to_string(spec.biome);
    SceneObject& root = prefab->holderScene().create(name, &prefab->holder());
    auto& room = root.addComponent<OneBlockRoom>();
    room.type = spec.type;
    room.biomID = spec.biome;
    room.chance = 1.0f;
    const std::vector<int32_t> exits = OneBlockRoom::exitsOfType(spec.type);
    addGraph(root, exits);

    SceneObject& shelf = child(root, "Shelf", Vec3{-2.0f, 0.0f, 2.0f});
    auto& storage = shelf.addComponent<storageItemsGenerator>();
    storage.items.emplace_back(looseItem);
    storage.spawnPoints.emplace_back(&child(shelf, "Spot loose", Vec3{0.0f, 1.0f, 0.0f}).transform());
    storage.spawnIds.push_back(0);
    // Spots stand at x = 0.3, 0.6 and so on, each pushed together with its id so that spawnPoints
    // and spawnIds keep the same length. With zero fuse spots just the loose spot remains.
    for (int f = 0; f < spec.fuseSpots; ++f) {
        storage.spawnPoints.emplace_back(
            &child(shelf, "Spot fuse " + std::to_string(f), Vec3{0.3f * static_cast<float>(f + 1), 1.0f, 0.0f})
                 .transform());
        storage.spawnIds.push_back(RoomKit::kFuseId);
    }
    room.storages.emplace_back(&storage);
    // A gate room's spawn point lies in the vestibule of side 0, outside its gates.
    const Vec3 spawnAt = spec.gate ? Vec3{0.0f, 0.0f, 4.3f} : Vec3{1.0f, 0.0f, 1.0f};
    // For a gate room, z = 4.3 falls between the gate at 4.0 and the door point at 4.5.
    room.spawnPositions.emplace_back(&child(root, "Spawn", spawnAt).transform());
    if (spec.gate) addGateSides(root, exits, spec.fusesPerSide, spec.gatesOpenWholly, fuse);
    if (spec.elevator) addElevator(root);
    return prefab;
}

const RoomKit& RoomKit::get() {
    // The lambda initialises a static, so registration and building run once, with the types
    // registered before the first template is made.
    static const RoomKit kit = [] {
        registerGameTypes();
        RoomKit k;
        for (int biome = 0; biome < kBiomes; ++biome) {
            for (int type = 0; type < 5; ++type) {
                // Over five biomes this gives 25 plain rooms, 25 elevator rooms and, from the loop
                // below, 10 gate rooms.
                k.rooms.push_back(makeRoomTemplate({type, biome}));
                RoomSpec lift{type, biome};
                lift.elevator = true;
                k.elevatorRooms.push_back(makeRoomTemplate(lift));
            }
            for (int type : {3, 4}) {
                RoomSpec gate{type, biome};
                gate.gate = true;
                gate.fuseSpots = 0; // fuses of a gate room belong to the groups around it
                gate.gatesOpenWholly = true;
                k.gateRooms.push_back(makeRoomTemplate(gate));
            }
        }
        const SceneObject& anyRoom = k.rooms.front()->root();
        auto* storage = anyRoom.getComponentInChildren<storageItemsGenerator>(true);
        k.looseItem = storage->items.front().shared();
        // The items are local to makeRoomTemplate, so they are read back from finished templates.
        // The first gate room has type 3, whose exits include side 0, so zeroDirItems is not
        // empty.
        k.fuse = k.gateRooms.front()->root().getComponent<GateRoomScr>()->zeroDirItems.front().shared();
        return k;
    }();
    return kit;
}

RoomsLIb& addCatalogue(Scene& scene, const char* name, const std::vector<std::shared_ptr<Prefab>>& templates,
                       int biomes) {
    auto& lib = scene.create(name).addComponent<RoomsLIb>();
    lib.biomsCount = biomes;
    for (const auto& t : templates) lib.rooms.emplace_back(t);
    // Initialize comes last because it works on the templates and biome count set above. An empty
    // template list is allowed and gives a catalogue whose slots are all empty.
    lib.Initialize();
    return lib;
}

void addKitCatalogues(Scene& scene, mapGenerator& gen) {
    const RoomKit& kit = RoomKit::get();
    gen.roomLib = &addCatalogue(scene, "Rooms", kit.rooms);
    gen.gateRoomsLib = &addCatalogue(scene, "Gate rooms", kit.gateRooms);
    gen.elevatorsLib = &addCatalogue(scene, "Elevator rooms", kit.elevatorRooms);
}

} // namespace deeper::leveltest

#include "platform/core/FrameLoop.h"

namespace deeper::leveltest {

void runFrames(Scene& scene, int frames, float frameSeconds) {
    // Each call makes a new loop, so no loop state passes from one call to the next; what carries
    // on is the scene. At the default step, 50 frames advance 1 second.
    FrameHooks hooks;
    hooks.scene = [&scene] { return &scene; };
    FrameLoop loop(hooks);
    loop.runFixed(frames, frameSeconds);
}

} // namespace deeper::leveltest
