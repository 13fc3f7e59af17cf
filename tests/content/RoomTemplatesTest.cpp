#include "ContentSupport.h"

#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/OneBlockRoom.h"
#include "level/RoomTemplateCheck.h"
#include "level/RoomsLIb.h"
#include "level/button.h"
#include "level/controllerScr.h"
#include "level/elevator.h"
#include "level/storageItemsGenerator.h"
#include "navigation/WayPoints.h"
#include "navigation/WayPointsValidation.h"
#include "objects/StandartDoorScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace deeper::content {
namespace {

struct Catalogue {
    const char* file;
    std::vector<int> types; // the room types the generator asks it for
};

// Each type listed here must be available in all five biomes. Gate rooms are asked for with types
// 3 and 4 only, so a missing gate room of type 0 is no failure.
const Catalogue kCatalogues[] = {
    {"prefabs/rooms/catalogue_rooms.json", {0, 1, 2, 3, 4}},
    {"prefabs/rooms/catalogue_gates.json", {3, 4}},
    {"prefabs/rooms/catalogue_elevators.json", {0, 1, 2, 3, 4}},
};

std::vector<std::string> allTemplates() {
    std::vector<std::string> out;
    for (const Catalogue& c : kCatalogues)
        for (const std::string& p : cataloguePaths(c.file)) out.push_back(p);
    return out;
}

// Sides are numbered in quarter turns: 0 is +z, 1 is +x, 2 is -z and 3 is -x. The mask wraps
// larger numbers, so 4 is +z again. Exit sides of gate rooms use the same numbering.
Vec3 direction(int d) {
    const Vec3 dirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return dirs[d & 3];
}

class RoomTemplates : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareContent(); }
};

TEST_F(RoomTemplates, EveryCatalogueHasATemplateForEveryTypeAndBiomeItServes) {
    for (const Catalogue& c : kCatalogues) {
        SCOPED_TRACE(c.file);
        const auto lib = prefab(c.file);
        const auto* rooms = lib->root().getComponent<RoomsLIb>();
        ASSERT_NE(rooms, nullptr);
        EXPECT_EQ(rooms->biomsCount, 5);
        // Sums the chances of templates that share a type and biome, so one template with chance 0
        // is fine beside another that can be picked. Looking up a pair no template serves creates
        // it with 0, which fails the check below.
        std::map<std::pair<int, int>, float> chance;
        for (const std::string& path : cataloguePaths(c.file)) {
            const auto* room = prefab(path)->root().getComponent<OneBlockRoom>();
            ASSERT_NE(room, nullptr) << path;
            chance[{room->type, room->biomID}] += room->chance;
            // Compared both ways: a gate room or elevator must be in its own catalogue, and no
            // other template may contain one. A GateRoomScr counts only on the root, an elevator
            // anywhere below it too.
            const bool gate = prefab(path)->root().getComponent<GateRoomScr>() != nullptr;
            const bool lift = prefab(path)->root().getComponentInChildren<elevator>(true) != nullptr;
            EXPECT_EQ(gate, std::string(c.file).find("gates") != std::string::npos) << path;
            EXPECT_EQ(lift, std::string(c.file).find("elevators") != std::string::npos) << path;
        }
        for (int type : c.types)
            for (int biome = 0; biome < 5; ++biome)
                EXPECT_GT((chance[{type, biome}]), 0.0f) << "type " << type << " biome " << biome;
    }
}

TEST_F(RoomTemplates, EveryTemplatePassesTheRoomAndWaypointChecks) {
    // Collected over all templates and printed together, so one run shows the whole list instead
    // of stopping at the first bad room.
    std::vector<std::string> problems;
    for (const std::string& path : allTemplates()) {
        const SceneObject& root = prefab(path)->root();
        for (std::string& p : checkRoomTemplate(root, 5, 5)) problems.push_back(p);
        const auto* room = root.getComponent<OneBlockRoom>();
        const auto* graph = root.getComponent<WayPoints>();
        ASSERT_TRUE(room && graph) << path;
        for (std::string& p : validateWayPoints(*graph, OneBlockRoom::exitsOfType(room->type), root.name))
            problems.push_back(p);
    }
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST_F(RoomTemplates, EveryGeneratedTemplateIsListedInACatalogue) {
    std::set<std::string> listed;
    for (const std::string& p : allTemplates()) listed.insert(p);
    const std::filesystem::path rooms = std::filesystem::path(DEEPER_ASSET_DIR) / "prefabs" / "rooms";
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rooms)) {
        // Templates lie in subfolders; JSON files directly in the rooms folder, such as the
        // catalogues, are not templates.
        if (entry.path().extension() != ".json" || entry.path().parent_path() == rooms) continue;
        ++files;
        // Rebuilt with forward slashes and the prefix the catalogues use, because the comparison
        // is on plain strings.
        const std::string path = "prefabs/rooms/" + std::filesystem::relative(entry.path(), rooms).generic_string();
        EXPECT_TRUE(listed.count(path)) << path << " is in no catalogue";
    }
    // Each file was found in the list above, so equal counts also prove the reverse: no catalogue
    // names a template that has no file. The set keeps a path listed twice from counting twice.
    EXPECT_EQ(files, listed.size());
}

// A room's standing shell is one collider whose boxes every copy shares, not a
// collider per wall, and it is drawn and stands on the room's root, after the
// room's own behaviours: copying a level's rooms stays cheap.
TEST_F(RoomTemplates, EachShellStandsAsOneColliderSharedByItsCopies) {
    for (const std::string& path : allTemplates()) {
        SCOPED_TRACE(path);
        const SceneObject* shell = &prefab(path)->root();
        const auto& parts = shell->components();
        ASSERT_GE(parts.size(), 2u);
        EXPECT_NE(dynamic_cast<const MeshRenderer*>(parts[parts.size() - 2].get()), nullptr);
        EXPECT_NE(dynamic_cast<const CompoundCollider*>(parts.back().get()), nullptr);
        std::vector<CompoundCollider*> merged;
        shell->getComponents<CompoundCollider>(merged);
        ASSERT_EQ(merged.size(), 1u);
        ASSERT_TRUE(merged[0]->boxes);
        EXPECT_GE(merged[0]->boxes->boxes().size(), 6u) << "floor, ceiling and walls at least";
        EXPECT_EQ(shell->getComponent<BoxCollider>(), nullptr) << "no loose box colliders beside it";
    }
}

// The objects a template's fields name: the markers, spots and slots its
// behaviours read their places from.
class NamedObjects final : public ReferenceVisitor {
public:
    void visitRef(const char*, RefBase& ref, const RefType&) override {
        Handled* target = ref.getHandled();
        if (auto* object = dynamic_cast<SceneObject*>(target)) named.insert(object);
        if (auto* component = dynamic_cast<Component*>(target)) named.insert(&component->object());
    }
    void visitArray(const char*, ArrayField& array) override {
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }

    std::set<const SceneObject*> named;
};

// Every object of a room is copied with every copy of the room, so each one does
// something: it carries a component, or a behaviour reads a place from it.
TEST_F(RoomTemplates, EveryObjectOfARoomCarriesAComponentOrMarksAPlace) {
    for (const std::string& path : allTemplates()) {
        SCOPED_TRACE(path);
        const SceneObject& root = prefab(path)->root();
        NamedObjects fields;
        std::vector<const SceneObject*> all;
        std::vector<const SceneObject*> todo{&root};
        while (!todo.empty()) {
            const SceneObject* o = todo.back();
            todo.pop_back();
            all.push_back(o);
            for (const auto& c : o->components()) c->visitFields(fields);
            for (const Transform* child : o->transform().children()) todo.push_back(&child->object());
        }
        for (const SceneObject* o : all) {
            if (!o->components().empty() || fields.named.count(o)) continue;
            ADD_FAILURE() << "\"" << o->name << "\" under \"" << o->transform().parent()->object().name
                          << "\" carries nothing and marks nothing";
        }
    }
}

// A lamp lights only what overlaps its room's cell (LightScr keeps it there), so
// every part of a room stands inside the cell: a part standing out into the next
// cell would be lit by the next room's lamps through the wall.
TEST_F(RoomTemplates, EveryPartOfARoomStandsInsideItsCell) {
    constexpr float kHalfCell = 5.0f; // the level's cells are 10 units (data/scenes/level.json)
    for (const std::string& path : allTemplates()) {
        SCOPED_TRACE(path);
        const SceneObject& root = prefab(path)->root();
        const Vec3 middle = root.transform().position();
        for (const MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true)) {
            const Aabb box = r->bounds();
            const Vec3 lo = box.min() - middle;
            const Vec3 hi = box.max() - middle;
            EXPECT_TRUE(lo.x > -kHalfCell && lo.z > -kHalfCell && hi.x < kHalfCell && hi.z < kHalfCell)
                << r->object().name << " reaches from " << lo.x << ", " << lo.z << " to " << hi.x << ", " << hi.z;
        }
    }
}

// Items must come to rest on a surface, not inside furniture, and monsters must be
// able to walk every written link without running into the room's own things.
TEST_F(RoomTemplates, ItemsLieOnFreeSurfacesAndWaypointLinksStayClear) {
    for (const std::string& path : allTemplates()) {
        SCOPED_TRACE(path);
        const SceneObject& root = prefab(path)->root();
        const std::vector<WorldBox> all = solidBoxes(root);
        // Closed gates stand across the gate rooms' routes by design.
        std::vector<const SceneObject*> gateObjects;
        for (const GateScr* g : root.getComponentsInChildren<GateScr>(true)) gateObjects.push_back(&g->object());
        const std::vector<WorldBox> furniture = solidBoxes(root, gateObjects);
        for (const storageItemsGenerator* s : root.getComponentsInChildren<storageItemsGenerator>(true)) {
            ASSERT_EQ(s->spotCount(), s->spawnIds.size());
            for (size_t i = 0; i < s->spotCount(); ++i) {
                const Vec3 p = s->spotPosition(i);
                // A fuse stands 0.14 tall; loose items are judged by a 0.1 cube.
                const float half = s->spawnIds[i] == 1 ? 0.06f : 0.05f;
                const float height = s->spawnIds[i] == 1 ? 0.16f : 0.1f;
                const WorldBox probe{p + Vec3(-half, 0.01f, -half), p + Vec3(half, 0.01f + height, half)};
                bool rests = false;
                for (const WorldBox& b : all) {
                    EXPECT_FALSE(probe.overlaps(b)) << s->object().name << " point " << i << " is inside something";
                    rests = rests || (b.hi.y > p.y - 0.02f && b.hi.y < p.y + 0.005f && p.x > b.lo.x && p.x < b.hi.x &&
                                      p.z > b.lo.z && p.z < b.hi.z);
                }
                EXPECT_TRUE(rests) << s->object().name << " point " << i << " floats";
            }
        }
        const auto* graph = root.getComponent<WayPoints>();
        ASSERT_NE(graph, nullptr);
        for (size_t a = 0; a < graph->pointsConnections.size(); ++a) {
            const Vec3 from = graph->pointWorldPosition(a);
            std::string token;
            for (char ch : graph->pointsConnections[a] + " ") {
                if (ch != ' ') {
                    token += ch;
                    continue;
                }
                const Vec3 to = graph->pointWorldPosition(static_cast<size_t>(std::stoi(token)));
                token.clear();
                for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
                    const Vec3 q = from + (to - from) * t + Vec3(0.0f, 1.0f, 0.0f);
                    const WorldBox body{q - Vec3(0.25f, 0.6f, 0.25f), q + Vec3(0.25f, 0.6f, 0.25f)};
                    for (const WorldBox& b : furniture)
                        ASSERT_FALSE(body.overlaps(b)) << "the link " << a << " runs into something at t=" << t;
                }
            }
        }
    }
}

// Closets' hinged doors swing out into the room, and nowhere along the swing do
// they reach into a waypoint link, so an open door never blocks a route, and a
// closed one only hides the shelves behind it.
TEST_F(RoomTemplates, HingedDoorsSwingIntoTheRoomClearOfEveryRoute) {
    int doors = 0;
    std::set<int> biomes;
    for (const std::string& path : allTemplates()) {
        SCOPED_TRACE(path);
        const SceneObject& root = prefab(path)->root();
        const auto* graph = root.getComponent<WayPoints>();
        ASSERT_NE(graph, nullptr);
        for (const StandartDoorScr* door : root.getComponentsInChildren<StandartDoorScr>(true)) {
            ++doors;
            if (const auto* room = root.getComponent<OneBlockRoom>()) biomes.insert(room->biomID);
            ASSERT_TRUE(door->doorTransform);
            EXPECT_GT(door->MaxAngle, 60.0f);
            EXPECT_GT(door->doorOpenSpeed, 0.0f);
            EXPECT_FALSE(door->openStartSounds.empty());
            EXPECT_FALSE(door->openBangSounds.empty());
            // The leaf is the panel itself, drawn and solid, reaching from the hinge
            // to the free edge, which is how the door tells which way a push swings
            // it; the handle is the second part of its mesh, towards that edge.
            const SceneObject& leaf = *door->doorTransform;
            EXPECT_TRUE(leaf.compareTag("door"));
            const auto* drawn = leaf.getComponent<MeshRenderer>();
            ASSERT_NE(drawn, nullptr);
            const auto* panel = leaf.getComponent<BoxCollider>();
            ASSERT_NE(panel, nullptr);
            EXPECT_NEAR(std::abs(panel->center().x) * 2.0f, panel->size().x, 1e-4f) << "the panel starts at the hinge";
            EXPECT_EQ(leaf.transform().childCount(), 0u) << "nothing below the leaf: it is drawn in one piece";
            const Mesh* mesh = drawn->mesh.get();
            ASSERT_NE(mesh, nullptr);
            ASSERT_EQ(mesh->submeshes.size(), 2u) << "the panel and its handle";
            EXPECT_EQ(drawn->materialCount(), 2u) << "a material for the panel and one for the handle";
            const Mesh::Submesh& handle = mesh->submeshes[1];
            float handleX = 0.0f;
            for (uint32_t i = handle.firstIndex; i < handle.firstIndex + handle.indexCount; ++i)
                handleX += mesh->vertices()[mesh->indices()[i]].position.x;
            EXPECT_GT(handleX * panel->center().x, 0.0f) << "the handle on the free edge's side";
            const Vec3 hinge = door->transform().position();
            const Quat turn = door->transform().rotation();
            const float width = panel->center().x * 2.0f;
            auto leafPoint = [&](float angle, float along, float up) {
                return hinge + turn * (angleAxis(angle, kForward) * Vec3{along * width, 0.0f, up});
            };
            const Vec3 middle = root.transform().position();
            const auto flat = [](Vec3 v) { return glm::length(Vec3{v.x, 0.0f, v.z}); };
            EXPECT_LT(flat(leafPoint(door->MaxAngle, 1.0f, 1.0f) - middle), flat(leafPoint(0.0f, 1.0f, 1.0f) - middle))
                << "it opens into the room";
            for (size_t a = 0; a < graph->pointsConnections.size(); ++a) {
                const Vec3 from = graph->pointWorldPosition(a);
                std::string token;
                for (char ch : graph->pointsConnections[a] + " ") {
                    if (ch != ' ') {
                        token += ch;
                        continue;
                    }
                    const Vec3 to = graph->pointWorldPosition(static_cast<size_t>(std::stoi(token)));
                    token.clear();
                    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
                        const Vec3 q = from + (to - from) * t + Vec3(0.0f, 1.0f, 0.0f);
                        const WorldBox body{q - Vec3(0.25f, 0.6f, 0.25f), q + Vec3(0.25f, 0.6f, 0.25f)};
                        for (float angle = 0.0f; angle <= door->MaxAngle; angle += 10.0f) {
                            for (float along = 0.0f; along <= 1.0f; along += 0.1f) {
                                ASSERT_FALSE(body.contains(leafPoint(angle, along, 1.0f)))
                                    << door->object().name << " swung " << angle << " reaches into link " << a;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(doors, 10);
    EXPECT_GE(biomes.size(), 3u) << "offices, storage and cold rooms have closets";
}

// A cupboard door the player could not push, pull or hear is refused at load, the
// line naming the template and the door.
TEST_F(RoomTemplates, ABrokenCupboardDoorIsRefusedNamingTheTemplateAndTheDoor) {
    const struct {
        const char* what;
        void (*spoil)(Scene& scene, StandartDoorScr& door);
        const char* message;
    } cases[] = {
        {"no leaf", [](Scene&, StandartDoorScr& d) { d.doorTransform = nullptr; }, "has no leaf below it"},
        {"the hinge as its own leaf", [](Scene&, StandartDoorScr& d) { d.doorTransform = &d.object(); },
         "has no leaf below it"},
        {"a leaf elsewhere in the room",
         [](Scene&, StandartDoorScr& d) { d.doorTransform = &d.transform().root().object(); }, "has no leaf below it"},
        {"an untagged leaf", [](Scene&, StandartDoorScr& d) { d.doorTransform->tag.clear(); }, "tagged \"door\""},
        {"a leaf that is a trigger",
         [](Scene&, StandartDoorScr& d) { d.doorTransform->getComponent<BoxCollider>()->setTrigger(true); },
         "tagged \"door\""},
        {"no sound source",
         [](Scene& scene, StandartDoorScr& d) {
             scene.destroy(*d.getComponent<AudioSource>());
             scene.flushDestroys();
         },
         "no AudioSource"},
        {"no swing", [](Scene&, StandartDoorScr& d) { d.MaxAngle = 0.0f; }, "cannot open"},
    };
    const std::string path = "prefabs/rooms/offices/office_t0_a.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        SceneObject& asleep = scene.create("Templates");
        asleep.setActive(false);
        SceneObject& room = copyKeepingName(prefab(path)->root(), scene, &asleep.transform());
        ASSERT_TRUE(checkRoomTemplate(room, 5, 5).empty()) << "the unspoilt template";
        StandartDoorScr* door = room.getComponentInChildren<StandartDoorScr>(true);
        ASSERT_NE(door, nullptr) << path << " has cupboard doors";
        c.spoil(scene, *door);
        std::string all;
        for (const std::string& p : checkRoomTemplate(room, 5, 5)) all += p + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_NE(all.find("room template \"office_t0_a\""), std::string::npos) << all;
        EXPECT_NE(all.find("hinged door \"" + door->transform().parent()->object().name + "/" + door->object().name),
                  std::string::npos)
            << all;
    }
}

// Every gate of a gate room is listed on every side with an exit, so a player who
// fills the fuse boxes of the side they came from can pass the room, whichever
// exit they leave by. The fuse boxes of a side stand in front of its gate, where
// that side's player can reach them.
TEST_F(RoomTemplates, GateRoomsOpenWhollyForTheFuseBoxesOfAnySideWithinReach) {
    for (const std::string& path : cataloguePaths("prefabs/rooms/catalogue_gates.json")) {
        SCOPED_TRACE(path);
        const SceneObject& root = prefab(path)->root();
        const auto* gate = root.getComponent<GateRoomScr>();
        const auto* room = root.getComponent<OneBlockRoom>();
        ASSERT_TRUE(gate && room);
        const auto allGates = root.getComponentsInChildren<GateScr>(true);
        const std::vector<int32_t> exits = OneBlockRoom::exitsOfType(room->type);
        for (int side = 0; side < 4; ++side) {
            const bool exit = std::find(exits.begin(), exits.end(), side) != exits.end();
            if (!exit) {
                EXPECT_TRUE(gate->itemsOf(side).empty());
                continue;
            }
            ASSERT_FALSE(gate->itemsOf(side).empty());
            EXPECT_GE(gate->controllersOf(side).size(), gate->itemsOf(side).size());
            std::set<const GateScr*> listed;
            for (const auto& g : gate->gatesOf(side)) listed.insert(g.get());
            EXPECT_EQ(listed.size(), allGates.size());
            for (const auto& item : gate->itemsOf(side)) EXPECT_EQ(item->root().name, "fuze");
            for (int32_t id : gate->idsOf(side)) EXPECT_EQ(id, 1);
            float gateLine = -1e9f;
            for (const GateScr* g : allGates) gateLine = std::max(gateLine, glm::dot(g->closedPos, direction(side)));
            for (const auto& c : gate->controllersOf(side))
                EXPECT_GT(glm::dot(c->transform().position(), direction(side)), gateLine);
        }
        // Spawned in a gate room, the player stands between a gate and its doorway.
        ASSERT_NE(room->spawnCount(), 0u);
        for (size_t s = 0; s < room->spawnCount(); ++s) {
            const Vec3 p = room->spawnPosition(s);
            bool outside = false;
            for (int32_t d : exits) {
                float gateLine = -1e9f;
                for (const GateScr* g : allGates) gateLine = std::max(gateLine, glm::dot(g->closedPos, direction(d)));
                outside = outside || glm::dot(p, direction(d)) > gateLine + 0.3f;
            }
            EXPECT_TRUE(outside) << "a spawn position is shut in behind the gates";
        }
    }
}

TEST_F(RoomTemplates, ElevatorsHaveTheirPartsAButtonOutsideAndOneInTheCar) {
    for (const std::string& path : cataloguePaths("prefabs/rooms/catalogue_elevators.json")) {
        SCOPED_TRACE(path);
        const SceneObject& root = prefab(path)->root();
        const auto* lift = root.getComponentInChildren<elevator>(true);
        ASSERT_NE(lift, nullptr);
        // Fatal, because the lines below read through these references.
        ASSERT_TRUE(lift->lighter && lift->shaftDoor && lift->elevatorObj && lift->elevatorDoor);
        EXPECT_GE(lift->openedSDpos.y - lift->idleSDpos.y, 2.2f) << "the raised shaft door must clear the doorway";
        EXPECT_GT(glm::length(lift->openedElDoorPos - lift->idleElDoorPos), 0.9f);
        // The car's resting height must lie strictly between its two destinations, so a ride down
        // really descends and a ride up rises.
        EXPECT_LT(lift->downPos.y, lift->idlePOs.y);
        EXPECT_GT(lift->upPos.y, lift->idlePOs.y);
        bool call = false;
        bool ride = false;
        for (const button* b : root.getComponentsInChildren<button>(true)) {
            EXPECT_EQ(b->el.get(), lift);
            EXPECT_EQ(b->object().tag, "button");
            // Whether a button belongs to the car follows from the hierarchy, not its position. A
            // call button is outside with state 3, a ride button inside with state 0; other
            // buttons may exist, but all must refer to this elevator.
            const bool inCar = b->transform().isChildOf(lift->elevatorObj->transform());
            call = call || (!inCar && b->state == 3);
            ride = ride || (inCar && b->state == 0);
        }
        EXPECT_TRUE(call && ride);
        // The trigger that tells the elevator the player is inside fills the car.
        bool covered = false;
        std::vector<BoxCollider*> own;
        // Only colliders on the elevator's own object are considered; a trigger on a child would
        // not satisfy this check.
        lift->object().getComponents<BoxCollider>(own);
        const Vec3 inside = lift->elevatorObj->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
        for (const BoxCollider* c : own) {
            if (!c->isTrigger()) continue;
            // Compared in the collider's own space, where its box is axis-aligned, so a turned or
            // scaled car needs no special case. The point tested is 1 above the car's origin,
            // about the middle of a standing player.
            const Vec3 local = c->transform().inverseTransformPoint(inside) - c->center();
            covered = covered || glm::all(glm::lessThan(glm::abs(local), c->size() * 0.5f));
        }
        EXPECT_TRUE(covered);
    }
}

} // namespace
} // namespace deeper::content

namespace deeper::content {
namespace {

// Where a player spawned at a room's spawn point first looks: the copy keeps the
// player template's facing, world +z, and the room may stand turned any quarter
// turn, so each of the four directions is someone's first view. It must open onto
// floor or a doorway, never a wall or furniture at arm's length.
TEST_F(RoomTemplates, EverySpawnPointLooksOntoOpenFloorOrADoorwayWhicheverWayTheRoomIsTurned) {
    constexpr float kClear = 1.5f; // arm's length and then some
    constexpr float kEye = 0.6f;   // above the spawn point, where the player's eye settles
    int views = 0;
    int blocked = 0;
    for (const std::string& path : allTemplates()) {
        const SceneObject& root = prefab(path)->root();
        const auto* room = root.getComponent<OneBlockRoom>();
        ASSERT_NE(room, nullptr) << path;
        // A gate ahead is the way on, as a door would be.
        std::vector<const SceneObject*> gates;
        for (const GateScr* g : root.getComponentsInChildren<GateScr>(true)) gates.push_back(&g->object());
        const std::vector<WorldBox> solid = solidBoxes(root, gates);
        for (size_t s = 0; s < room->spawnCount(); ++s) {
            const Vec3 eye = room->spawnPosition(s) + Vec3(0.0f, kEye, 0.0f);
            for (int d = 0; d < 4; ++d) {
                ++views;
                float hitAt = -1.0f;
                for (float t = 0.0f; t <= kClear && hitAt < 0.0f; t += 0.05f) {
                    const Vec3 q = eye + direction(d) * t;
                    for (const WorldBox& b : solid) {
                        if (b.contains(q)) {
                            hitAt = t;
                            break;
                        }
                    }
                }
                if (hitAt < 0.0f) continue;
                ++blocked;
                ADD_FAILURE() << path << ": spawn " << s << " looking " << d << " meets something " << hitAt << " away";
            }
        }
    }
    std::printf("%d of %d first views blocked within %.1f\n", blocked, views, kClear);
    EXPECT_GT(views, 300) << "every template has spawn points";
}

} // namespace
} // namespace deeper::content
