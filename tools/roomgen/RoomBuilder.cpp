#include "RoomBuilder.h"

#include <algorithm>
#include <cmath>

namespace roomgen {
namespace {

const std::string kCommon = "materials/common/";
const char* const kSideNames[4] = {"zero", "one", "two", "three"};

// Ordinary rooms get no word: with prefix "x", type 2 and variant 0 the name is x_t2_a, while the
// gate room is x_gate_t2_a.
std::string kindWord(RoomKind kind) {
    switch (kind) {
    case RoomKind::Gate:
        return "gate_";
    case RoomKind::Elevator:
        return "lift_";
    default:
        return "";
    }
}

// Clips ship as Ogg Vorbis (see tools/soundgen).
Json sound(const std::string& name) { return "sounds/" + name + ".ogg"; }

Json spatialSource() {
    return Json{{"playOnAwake", false}, {"spatialBlend", 1.0f}, {"minDistance", 1.0f}, {"maxDistance", 25.0f}};
}

// Where a side's door point, gate and approach lie, measured from the centre.
constexpr float kDoorPoint = 3.85f;
// Gate rooms do not use this ring; their points lie at 1.9 and 1.5, since the partitions there
// begin at depth 2.9.
constexpr float kRing = 2.2f;
constexpr float kGateDepth = 3.0f;

} // namespace

// The name has to exist before rng_ gets its real seed, so the 0 in the initialiser list is
// replaced before any draw. Changing the prefix, kind word, type or variant changes the name, and
// with it the random choices and the file paths. variant must not be negative: it picks the letter
// and, for ordinary rooms, the chance, where 0 gives 1.0, 1 gives 0.8 and 2 or more gives 0.6.
RoomBuilder::RoomBuilder(const Biome& biome, RoomKind kind, int type, int variant, MeshFiles& meshes)
    : biome_(biome), kind_(kind), type_(type), variant_(variant), meshes_(meshes), rng_(0) {
    model_.kind = kind;
    model_.type = type;
    model_.biome = biome.id;
    model_.exits = exitsOfType(type);
    model_.name =
        biome.prefix + "_" + kindWord(kind) + "t" + std::to_string(type) + "_" + static_cast<char>('a' + variant);
    model_.path = "prefabs/rooms/" + biome.folder + "/" + model_.name + ".json";
    const float chances[] = {1.0f, 0.8f, 0.6f};
    model_.chance = kind == RoomKind::Ordinary ? chances[std::min(variant, 2)] : 1.0f;
    rng_ = Rng(Rng::seedOf(model_.name.c_str()));
}

bool RoomBuilder::isExit(int d) const {
    return std::find(model_.exits.begin(), model_.exits.end(), d) != model_.exits.end();
}

Node RoomBuilder::build() {
    root_.name = model_.name;
    root_.children.reserve(16);
    root_.child("Lamps");
    root_.child("Storages");
    root_.child("Nav");
    root_.child("Spawns");
    if (kind_ == RoomKind::Gate) {
        root_.child("Gates");
        root_.child("Controllers");
    }
    if (kind_ == RoomKind::Elevator) {
        // The shaft stands against a wall without a doorway, or in the middle of a
        // crossroads room.
        const int sides[5] = {2, 2, 1, 3, 4};
        elevatorSide_ = sides[type_];
        model_.hasElevator = true;
    }
    island_ = kind_ == RoomKind::Ordinary && variant_ % 2 == 1 && !biome_.islands.empty();
    // The storages are gathered in a group and stand under the root (flattenGroups).
    furnisher_ =
        std::make_unique<Furnisher>(biome_, shell_, root_.children[1], "", rng_, kind_ != RoomKind::Gate, meshes_);
    walls();
    lamps();
    if (kind_ == RoomKind::Gate) {
        gateRoom();
        gateGraph();
    } else {
        if (kind_ == RoomKind::Elevator) elevatorRoom();
        furnish();
        ordinaryGraph(elevatorSide_, !island_ && elevatorSide_ != 4);
    }
    model_.storages = furnisher_->records();
    const std::string shellMesh = "meshes/rooms/" + biome_.folder + "/" + model_.name + ".json";
    const std::string shellBoxes = "colliders/rooms/" + biome_.folder + "/" + model_.name + ".json";
    meshes_.put(shellMesh, shell_.meshJson());
    meshes_.put(shellBoxes, shell_.boxesJson());
    roomComponents();
    // The shell is drawn and stands on the root itself, after the room's own
    // behaviours: their hooks run in the order they did when it had an object of
    // its own, the first below the root.
    shell_.addMergedComponents(root_, shellMesh, shellBoxes);
    flattenGroups();
    return root_;
}

// The lamps, storages, waypoint markers, spawn positions, gates and fuse boxes are
// gathered in groups while the room is put together, and stand straight under the
// root in the file: in the same order, with the same poses (every group stands at
// the room's origin, unturned, so the places worked out through it are the same to
// the bit), but without an object per group in every copy of the room.
void RoomBuilder::flattenGroups() {
    std::vector<Node> flat;
    flat.reserve(root_.children.size() + 32);
    for (Node& child : root_.children) {
        const bool group = child.name == "Lamps" || child.name == "Storages" || child.name == "Nav" ||
                           child.name == "Spawns" || child.name == "Gates" || child.name == "Controllers";
        if (!group) {
            flat.push_back(std::move(child));
            continue;
        }
        for (Node& member : child.children) flat.push_back(std::move(member));
    }
    root_.children = std::move(flat);
}

// Floor, ceiling and four walls; a wall on an exit has a doorway in its middle,
// the size of the free-standing door frame that closes the gap between rooms.
void RoomBuilder::walls() {
    const float outer = kInner + kWall;
    // Both slabs are 0.2 thick and centred 0.1 beyond the room, which puts the floor's top at y =
    // 0 and the ceiling's underside at kHeight.
    shell_.box({0.0f, -0.1f, 0.0f}, {2.0f * outer, 0.2f, 2.0f * outer}, material(biome_, "floor"));
    shell_.box({0.0f, kHeight + 0.1f, 0.0f}, {2.0f * outer, 0.2f, 2.0f * outer}, material(biome_, "ceiling"));
    const std::string& wall = material(biome_, "wall");
    const std::string& trim = material(biome_, "trim");
    for (int d = 0; d < 4; ++d) {
        const Side side(d);
        if (!isExit(d)) {
            // The wall runs to outer rather than kInner, so neighbouring walls overlap in the
            // corners and leave no gap.
            shell_.sideBox(side, -outer, outer, kInner, outer, 0.0f, kHeight, wall);
            shell_.sideBox(side, -kInner, kInner, kInner - 0.02f, kInner, 0.0f, 0.14f, trim, false);
        } else {
            // Two flanks and a lintel leave an opening of 2 * kDoorHalfWidth by kDoorHeight; the
            // skirting stops 0.12 short of it to make room for the surround.
            shell_.sideBox(side, -outer, -kDoorHalfWidth, kInner, outer, 0.0f, kHeight, wall);
            shell_.sideBox(side, kDoorHalfWidth, outer, kInner, outer, 0.0f, kHeight, wall);
            shell_.sideBox(side, -kDoorHalfWidth, kDoorHalfWidth, kInner, outer, kDoorHeight, kHeight, wall);
            shell_.sideBox(side, -kInner, -kDoorHalfWidth - 0.12f, kInner - 0.02f, kInner, 0.0f, 0.14f, trim, false);
            shell_.sideBox(side, kDoorHalfWidth + 0.12f, kInner, kInner - 0.02f, kInner, 0.0f, 0.14f, trim, false);
            // A painted surround marks the doorway from inside.
            const std::string& frame = kCommon + "metal_dark.json";
            shell_.sideBox(side, -kDoorHalfWidth - 0.12f, -kDoorHalfWidth, kInner - 0.03f, kInner, 0.0f,
                           kDoorHeight + 0.12f, frame, false);
            shell_.sideBox(side, kDoorHalfWidth, kDoorHalfWidth + 0.12f, kInner - 0.03f, kInner, 0.0f,
                           kDoorHeight + 0.12f, frame, false);
            shell_.sideBox(side, -kDoorHalfWidth, kDoorHalfWidth, kInner - 0.03f, kInner, kDoorHeight,
                           kDoorHeight + 0.12f, frame, false);
        }
        if (biome_.id == 0) // offices: a wooden dado rail
            shell_.sideBox(side, -kInner, kInner, kInner - 0.02f, kInner, 0.9f, 0.96f, trim, false);
        // Even variants get pipes on all four sides, odd ones only on sides 0 and 2.
        if (biome_.ceilingPipes && (d % 2 == 0 || variant_ % 2 == 0)) furnisher_->ceilingPipes(side, isExit(d));
    }
}

// A ceiling lamp: housing and bulb in one mesh, a downward spot light, and the
// lamp behaviour that lets a thrown object break it.
void RoomBuilder::lamp(V3 at, float yaw, bool flickers, bool warning) {
    if (elevatorSide_ >= 0 && elevatorSide_ < 4) {
        // Lamps never hang inside the shaft: pull one that would towards the middle.
        const Side side(elevatorSide_);
        const V3 f = side.forward();
        const V3 r = side.right();
        const float depth = at.x * f.x + at.z * f.z;
        const float lateral = at.x * r.x + at.z * r.z;
        if (depth > 1.8f && std::abs(lateral) < 2.0f) at = side.at(lateral, 1.2f, at.y);
    }
    Node& lamps = root_.children[0];
    const std::string name = "Lamp" + std::to_string(lampCount_++);
    // Turned so that its local +z (the light's axis) points down.
    Node& node = lamps.child(name, at, {90.0f, yaw, 0.0f});
    node.tag = "light";
    const std::string style = warning ? "warning" : biome_.folder;
    const std::string meshPath = "meshes/kit/lamp_" + style + ".json";
    Shell lampShell;
    const std::string bulb = "materials/" + style + "/bulb.json";
    V3 housing{0.6f, 0.6f, 0.08f};
    switch (warning ? LampStyle::Cage : biome_.lamp) {
    case LampStyle::Panel:
        lampShell.box({0.0f, 0.0f, 0.04f}, {1.2f, 0.6f, 0.08f}, kCommon + "paint_white.json");
        lampShell.box({0.0f, 0.0f, 0.085f}, {1.1f, 0.5f, 0.01f}, bulb);
        housing = {1.2f, 0.6f, 0.1f};
        break;
    case LampStyle::Strip:
        lampShell.box({0.0f, 0.0f, 0.05f}, {1.8f, 0.22f, 0.1f}, kCommon + "metal.json");
        lampShell.box({0.0f, 0.0f, 0.105f}, {1.7f, 0.14f, 0.01f}, bulb);
        housing = {1.8f, 0.22f, 0.11f};
        break;
    case LampStyle::Dome:
        lampShell.cylinder({0.0f, 0.0f, 0.15f}, 0.03f, 0.3f, kCommon + "metal_dark.json", {90.0f, 0.0f, 0.0f});
        lampShell.cylinder({0.0f, 0.0f, 0.35f}, 0.35f, 0.12f, kCommon + "metal_dark.json", {90.0f, 0.0f, 0.0f}, false,
                           16);
        lampShell.cylinder({0.0f, 0.0f, 0.42f}, 0.16f, 0.04f, bulb, {90.0f, 0.0f, 0.0f}, false, 12);
        housing = {0.7f, 0.7f, 0.45f};
        break;
    case LampStyle::Cage:
        lampShell.box({0.0f, 0.0f, 0.03f}, {0.3f, 0.3f, 0.06f}, kCommon + "metal_dark.json");
        lampShell.cylinder({0.0f, 0.0f, 0.15f}, 0.07f, 0.16f, bulb, {90.0f, 0.0f, 0.0f}, false, 10);
        for (float a : {0.0f, 90.0f})
            lampShell.turnedBox({0.0f, 0.0f, 0.15f}, {0.2f, 0.015f, 0.2f}, {90.0f, a, 0.0f}, kCommon + "metal.json");
        housing = {0.3f, 0.3f, 0.25f};
        break;
    }
    if (!meshes_.has(meshPath)) meshes_.put(meshPath, lampShell.meshJson());
    node.add("MeshRenderer", Json{{"mesh", meshPath}, {"materials", lampShell.materials()}});
    node.add("BoxCollider", Json{{"center", toJson({0.0f, 0.0f, housing.z * 0.5f})}, {"size", toJson(housing)}});
    const V3 color = warning ? V3{1.0f, 0.35f, 0.1f} : biome_.lampColor;
    node.add("Light", Json{{"type", 0},
                           {"color", Json::array({color.x, color.y, color.z, 1.0f})},
                           {"intensity", warning ? 3.0f : biome_.lampIntensity},
                           {"range", warning ? 4.0f : biome_.lampRange},
                           // Wide cones: the walls of the room catch the light too.
                           {"spotAngle", warning ? 100.0f : 150.0f},
                           {"innerSpotAngle", warning ? 50.0f : 95.0f},
                           {"flickerAmount", flickers ? biome_.flicker : 0.0f},
                           {"flickerSpeed", flickers ? 11.0f : 8.0f}});
    node.add("AudioSource", spatialSource());
    const std::string path = name;
    node.add("LightScr",
             Json{{"breakSounds", Json::array({sound("lamp_break_1"), sound("lamp_break_2"), sound("lamp_break_3")})},
                  {"unbreakable", false},
                  {"lighter", refTo(path)},
                  {"lightBulb", refsTo({path})}});
    ++model_.lamps;
}

void RoomBuilder::lamps() {
    const float y = kHeight;
    // Variant 1 flickers without drawing a number. One draw more or less here shifts the stream,
    // and with it the furnishing that follows.
    const bool flicker = variant_ == 1 || rng_.chance(0.3f);
    if (kind_ == RoomKind::Gate) {
        lamp({0.0f, y, 0.0f}, 0.0f, flicker);
        // Depth 3.8 lies between the gate at 3.0 and the doorway, so each warning lamp hangs on
        // the doorway side of its gate.
        for (int d : model_.exits) lamp(Side(d).at(0.0f, 3.8f, y), 0.0f, false, true);
        return;
    }
    switch (biome_.lamp) {
    case LampStyle::Panel:
        if (variant_ % 2 == 0) {
            lamp({2.3f, y, 2.3f}, 0.0f, false);
            lamp({-2.3f, y, 2.3f}, 0.0f, flicker);
            lamp({2.3f, y, -2.3f}, 0.0f, false);
            lamp({-2.3f, y, -2.3f}, 0.0f, false);
        } else {
            lamp({0.0f, y, 2.3f}, 90.0f, flicker);
            lamp({0.0f, y, -2.3f}, 90.0f, false);
        }
        break;
    case LampStyle::Strip:
        lamp({0.0f, y, 2.3f}, 0.0f, false);
        lamp({0.0f, y, -2.3f}, 0.0f, flicker);
        // In a crossroads room with an elevator the shaft occupies this lamp's place.
        if (variant_ % 2 == 0 && elevatorSide_ != 4) lamp({0.0f, y, 0.0f}, 0.0f, false);
        break;
    case LampStyle::Dome:
        lamp({2.3f, y, 0.0f}, 0.0f, flicker);
        lamp({-2.3f, y, 0.0f}, 0.0f, false);
        break;
    case LampStyle::Cage:
        lamp({2.3f, y, 2.3f}, 0.0f, flicker);
        lamp({-2.3f, y, -2.3f}, 0.0f, false);
        if (variant_ % 2 == 1) lamp({-2.3f, y, 2.3f}, 0.0f, true);
        break;
    }
}

// Long pieces along closed walls, short ones beside doorways, small ones in the
// corners, and sometimes an island in the middle; the ring round the middle and
// the lanes to the doorways stay free for walking.
void RoomBuilder::furnish() {
    // Needs a list with at least one piece: below(0) answers 0, which would still index the first
    // element.
    const auto pick = [this](const std::vector<Piece>& from) {
        return from[static_cast<size_t>(rng_.below(static_cast<int>(from.size())))];
    };
    for (int d = 0; d < 4; ++d) {
        const Side side(d);
        // The shaft takes this whole wall and the corner to its right; the elevatorNear test below
        // keeps the corner to its left free too.
        if (d == elevatorSide_) continue;
        if (kind_ == RoomKind::Gate) continue;
        if (!isExit(d)) {
            // With probability 0.35 two pieces share the closed wall with a gap of 0.2 between
            // them; otherwise one piece gets nearly the whole band.
            if (rng_.chance(0.35f)) {
                furnisher_->place(pick(biome_.wallPieces), side, -kBand + 0.1f, -0.1f, kInner);
                furnisher_->place(pick(biome_.wallPieces), side, 0.1f, kBand - 0.1f, kInner);
            } else {
                furnisher_->place(pick(biome_.wallPieces), side, -kBand + 0.2f, kBand - 0.2f, kInner);
            }
        } else {
            // Each flank of a doorway is decided separately. Pieces start 1.3 from the centre
            // line, which keeps the lane to the door open.
            for (float sign : {-1.0f, 1.0f}) {
                if (!rng_.chance(0.7f)) continue;
                const float a = sign < 0 ? -kBand + 0.1f : 1.3f;
                const float b = sign < 0 ? -1.3f : kBand - 0.1f;
                furnisher_->place(pick(biome_.wallPieces), side, a, b, kInner);
            }
        }
        // The corner to the right of this side.
        const bool elevatorNear = elevatorSide_ == (d + 1) % 4;
        // Wall pieces end at kBand - 0.1 at the latest, so a corner piece starting at kBand + 0.05
        // stays at least 0.15 clear of them.
        if (!elevatorNear && rng_.chance(0.75f))
            furnisher_->place(pick(biome_.cornerPieces), side, kBand + 0.05f, kInner - 0.05f, kInner);
    }
    if (island_) {
        const Piece piece = pick(biome_.islands);
        const Side side(rng_.below(4));
        // The piece reaches 1.2 to either side of the middle, well inside the ring of waypoints at
        // 2.2.
        furnisher_->place(piece, side, -1.2f, 1.2f, 0.45f);
    }
    // Biomes 0 and 2 always get papers, the others with probability 0.4; the count is 2 to 5.
    if (biome_.id == 0 || biome_.id == 2 || rng_.chance(0.4f)) furnisher_->scatterPapers(2 + rng_.below(4), 1.6f);
}

void RoomBuilder::spawnsAt(const std::vector<V3>& places) {
    // Spawn positions are places in the room's frame, not objects.
    for (const V3& p : places) spawnPlaces_.push_back(toJson(p));
    model_.spawnPositions = spawnPlaces_.size();
}

// Door points in the doorways, a ring of eight points round the middle, and the
// centre point when nothing stands there. Links go both ways.
void RoomBuilder::ordinaryGraph(int elevatorSide, bool centre) {
    // Indices follow the order of adding: side points 0 to 3, corners 4 to 7, the centre as 8 if
    // present, then one door point per exit. The saved strings refer to these numbers.
    NavGraph& g = model_.graph;
    int mid[4];
    int corner[4]; // corner[d] lies between sides d and d + 1
    for (int d = 0; d < 4; ++d) {
        const Side side(d);
        // On the shaft's side the point is pulled in from 2.2 to 1.2 to keep clear of the shaft,
        // whose front is at kInner - 2.6.
        mid[d] = g.add(d == elevatorSide ? side.at(0.0f, 1.2f, 0.0f) : side.at(0.0f, kRing, 0.0f));
    }
    for (int d = 0; d < 4; ++d) {
        const Side side(d);
        V3 p = side.at(kRing, kRing, 0.0f);
        // Both corners next to the shaft move out to 2.4 sideways, 0.85 clear of its walls at
        // 1.55. The second case is measured from the shaft's side too, hence the minus sign.
        if (d == elevatorSide) p = side.at(2.4f, 1.9f, 0.0f);
        if ((d + 1) % 4 == elevatorSide) p = Side(elevatorSide).at(-2.4f, 1.9f, 0.0f);
        corner[d] = g.add(p);
    }
    for (int d = 0; d < 4; ++d) {
        g.link(mid[d], corner[d]);
        // (d + 3) % 4 is the corner before side d: side 0 joins corners 0 and 3, and the eight
        // points close into a ring.
        g.link(mid[d], corner[(d + 3) % 4]);
    }
    if (centre) {
        const int c = g.add({0.0f, 0.0f, 0.0f});
        for (int d = 0; d < 4; ++d) g.link(c, mid[d]);
    }
    for (int d : model_.exits) {
        const int door = g.add(Side(d).at(0.0f, kDoorPoint, 0.0f));
        g.link(door, mid[d]);
        g.door(door, d);
    }
    std::vector<V3> spawns;
    for (int d = 0; d < 4; ++d) {
        // The two corners beside the shaft are no starting places. With the shaft on side 2,
        // corners 1 and 2 drop out and 0 and 3 remain.
        if (d == elevatorSide || (d + 1) % 4 == elevatorSide) continue;
        V3 p = g.position(corner[d]);
        p.y = 1.0f;
        spawns.push_back(p);
    }
    if (spawns.empty()) spawns.push_back({0.0f, 1.0f, 0.0f});
    spawnsAt(spawns);
}

void RoomBuilder::roomComponents() {
    std::vector<std::string> storages;
    for (const StorageRecord& r : model_.storages) storages.push_back(r.path);
    Json room{{"type", type_},
              {"biomID", biome_.id},
              {"chance", model_.chance},
              {"storages", refsTo(storages)},
              {"spawnPlaces", spawnPlaces_}};
    if (!controllerPaths_.empty()) room["controllerPositions"] = refsTo(controllerPaths_);
    root_.add("OneBlockRoom", room);

    // The waypoints are places in the room's frame, not marker objects: a level
    // holds thousands of them.
    Json places = Json::array();
    for (size_t i = 0; i < model_.graph.size(); ++i)
        places.push_back(toJson(model_.graph.position(static_cast<int>(i))));
    root_.add("WayPoints", Json{{"pointPositions", places},
                                {"pointsConnections", model_.graph.connectionStrings()},
                                {"connectingPointsInfo", model_.graph.doorString()}});
    // The authoring tool goes with every graph: it draws the graph on request.
    root_.add("WayPointsEditor", Json::object());
}

// The gate room: a partition across every exit with a gate in it, two fuse boxes
// in front of each gate, facing the doorway they guard. Every gate of the room is
// listed on every side, so filling the fuse boxes of the side a player came from
// opens the whole room; a player spawned here stands in front of a gate, with the
// doorway behind free.
void RoomBuilder::gateRoom() {
    Node& gates = root_.children[4];
    Node& controllers = root_.children[5];
    const std::string& partition = kCommon + "metal_dark.json";
    const std::string& hazard = kCommon + "hazard.json";
    const std::string gateMesh = "meshes/kit/gate.json";
    if (!meshes_.has(gateMesh)) {
        Shell leaf;
        leaf.box({0.0f, 0.0f, 0.0f}, {1.8f, 2.4f, 0.1f}, partition);
        leaf.box({0.0f, -1.05f, 0.0f}, {1.8f, 0.28f, 0.11f}, hazard);
        for (float y : {-0.5f, 0.1f, 0.7f}) leaf.box({0.0f, y, 0.0f}, {1.8f, 0.06f, 0.13f}, kCommon + "metal.json");
        meshes_.put(gateMesh, leaf.meshJson());
    }
    const std::string boxMesh = "meshes/kit/fusebox.json";
    if (!meshes_.has(boxMesh)) {
        Shell box;
        box.box({0.0f, 0.0f, 0.075f}, {0.36f, 0.5f, 0.15f}, kCommon + "fusebox.json");
        box.box({0.0f, 0.0f, 0.151f}, {0.1f, 0.22f, 0.01f}, kCommon + "black.json");
        box.box({0.0f, 0.19f, 0.152f}, {0.3f, 0.06f, 0.006f}, hazard);
        meshes_.put(boxMesh, box.meshJson());
    }
    const int fusesPerSide = variant_ == 0 ? 2 : 1;
    std::vector<std::string> gatePaths;
    std::vector<std::vector<std::string>> boxPaths(4);
    for (int d : model_.exits) {
        const Side side(d);
        const float h = kGateDepth;
        shell_.sideBox(side, -kInner, -0.9f, h - 0.1f, h + 0.1f, 0.0f, kHeight, partition);
        shell_.sideBox(side, 0.9f, kInner, h - 0.1f, h + 0.1f, 0.0f, kHeight, partition);
        shell_.sideBox(side, -0.9f, 0.9f, h - 0.1f, h + 0.1f, 2.4f, kHeight, partition);
        // Hazard surround on the doorway side and a warning line on the floor.
        shell_.sideBox(side, -1.05f, -0.9f, h + 0.1f, h + 0.12f, 0.0f, 2.55f, hazard, false);
        shell_.sideBox(side, 0.9f, 1.05f, h + 0.1f, h + 0.12f, 0.0f, 2.55f, hazard, false);
        shell_.sideBox(side, -0.9f, 0.9f, h + 0.1f, h + 0.12f, 2.4f, 2.55f, hazard, false);
        shell_.sideBox(side, -0.9f, 0.9f, h + 0.15f, h + 0.45f, 0.0f, 0.004f, hazard, false);

        const std::string gateName = "Gate" + std::to_string(d);
        const V3 closed = side.at(0.0f, h, 1.2f);
        const V3 opened = closed + V3{0.0f, 2.45f, 0.0f};
        Node& gate = gates.child(gateName, closed, {0.0f, side.yawOut(), 0.0f});
        gate.add("MeshRenderer",
                 Json{{"mesh", gateMesh}, {"materials", Json::array({partition, hazard, kCommon + "metal.json"})}});
        gate.add("BoxCollider", Json{{"size", toJson({1.8f, 2.4f, 0.1f})}});
        gate.add("AudioSource", spatialSource());
        gate.add("GateScr", Json{{"openingSound", sound("gate_open")},
                                 {"operationTime", 2.5f},
                                 {"closedPos", toJson(closed)},
                                 {"openedPos", toJson(opened)}});
        gatePaths.push_back(gateName);

        const float lats[2] = {-1.7f, 1.7f};
        for (int i = 0; i < fusesPerSide; ++i) {
            const std::string boxName = "Fuse" + std::to_string(d) + "_" + std::to_string(i);
            Node& fuseBox = controllers.child(boxName, side.at(lats[i], h + 0.1f, 1.35f), {0.0f, side.yawOut(), 0.0f});
            fuseBox.tag = "controller";
            fuseBox.add("MeshRenderer",
                        Json{{"mesh", boxMesh},
                             {"materials", Json::array({kCommon + "fusebox.json", kCommon + "black.json", hazard})}});
            fuseBox.add("BoxCollider",
                        Json{{"center", toJson({0.0f, 0.0f, 0.075f})}, {"size", toJson({0.36f, 0.5f, 0.15f})}});
            fuseBox.child("Slot", {0.0f, -0.02f, 0.19f});
            const std::string path = boxName;
            fuseBox.add("fuzeBox", Json{{"placedFuzePos", refTo(path + "/Slot")}});
            boxPaths[static_cast<size_t>(d)].push_back(path);
            controllerPaths_.push_back(path);
        }
    }
    Json gate = Json::object();
    const char* const controllerField[4] = {"ZeroDirControllers", "oneDirControllers", "twoDirControllers",
                                            "threeDirControllers"};
    for (int k = 0; k < 4; ++k) {
        const std::string side = kSideNames[k];
        Json items = Json::array();
        Json ids = Json::array();
        GateSide& record = model_.gateSides[static_cast<size_t>(k)];
        if (isExit(k)) {
            for (int i = 0; i < fusesPerSide; ++i) {
                items.push_back("prefabs/fuze.json");
                ids.push_back(kFuseId);
                record.itemIds.push_back(kFuseId);
            }
        }
        record.items = items.size();
        record.controllers = boxPaths[static_cast<size_t>(k)].size();
        record.gates = isExit(k) ? gatePaths.size() : 0;
        gate[side + "DirItems"] = items;
        gate[side + "DirIds"] = ids;
        gate[controllerField[k]] = refsTo(boxPaths[static_cast<size_t>(k)]);
        gate[side + "Gates"] = isExit(k) ? refsTo(gatePaths) : Json::array();
    }
    root_.add("GateRoomScr", gate);

    // A few crates in the corners of the hall behind the gates.
    for (int d = 0; d < 4; ++d) {
        if (!rng_.chance(0.6f)) continue;
        furnisher_->place(rng_.chance(0.5f) ? Piece::Crates : Piece::Barrels, Side(d), 1.95f, 2.8f, 2.85f);
    }
}

void RoomBuilder::gateGraph() {
    NavGraph& g = model_.graph;
    int mid[4];
    int corner[4];
    // The ring is tighter than in ordinary rooms: corner points at 1.5 stay clear of the crates,
    // which begin at 1.95.
    for (int d = 0; d < 4; ++d) mid[d] = g.add(Side(d).at(0.0f, 1.9f, 0.0f));
    for (int d = 0; d < 4; ++d) corner[d] = g.add(Side(d).at(1.5f, 1.5f, 0.0f));
    const int centre = g.add({0.0f, 0.0f, 0.0f});
    for (int d = 0; d < 4; ++d) {
        g.link(mid[d], corner[d]);
        g.link(mid[d], corner[(d + 3) % 4]);
        g.link(centre, mid[d]);
    }
    std::vector<V3> spawns;
    for (int d : model_.exits) {
        const int gatePoint = g.add(Side(d).at(0.0f, kGateDepth, 0.0f));
        const int door = g.add(Side(d).at(0.0f, kDoorPoint, 0.0f));
        // The door joins the hall only through the gate point. The hall uses indices 0 to 8, so
        // the first exit gets 9 for its gate and 10 for its door.
        g.link(mid[d], gatePoint);
        g.link(gatePoint, door);
        g.door(door, d);
        // In line with the doorway: a player starting here looks through it, at the
        // gate, or along the hall between the two, never into a wall close by.
        spawns.push_back(Side(d).at(0.0f, kDoorPoint, 1.0f));
        // Pushed together with the spawn position, so entry i of spawnSides belongs to spawn i.
        model_.spawnSides.push_back(d);
    }
    spawnsAt(spawns);
}

// The elevator: a shaft with a door that slides up, a car with its own sliding
// door, light and button, a call button outside, and the trigger volume inside
// the car that tells the elevator the player has stepped in.
void RoomBuilder::elevatorRoom() {
    Node& root = root_;
    V3 at;
    float yaw = 0.0f;
    if (elevatorSide_ == 4) {
        // The shaft fills local z from -2.6 to 0, so an offset of 1.3 centres it on the room, from
        // -1.3 to 1.3.
        at = {0.0f, 0.0f, 1.3f};
    } else {
        const Side side(elevatorSide_);
        // With a depth of 2.6 the shaft's back just meets the wall at kInner.
        at = side.at(0.0f, kInner - 2.6f, 0.0f);
        yaw = side.yawIn();
    }
    Node& unit = root.child("Elevator", at, {0.0f, yaw, 0.0f});
    // Set on this node, which carries the trigger volume; the children have their own layer value,
    // left empty here.
    unit.layer = "Ignore Raycast";
    const std::string f = biome_.folder;
    const std::string dark = kCommon + "metal_dark.json";
    const std::string metal = kCommon + "metal.json";
    const std::string hazard = kCommon + "hazard.json";

    Shell shaft;
    shaft.box({0.0f, kHeight * 0.5f, -2.5f}, {3.1f, kHeight, 0.2f}, dark);
    for (float x : {-1.45f, 1.45f}) shaft.box({x, kHeight * 0.5f, -1.3f}, {0.2f, kHeight, 2.6f}, dark);
    // The front parts leave a doorway from -0.6 to 0.6 and up to 2.2, the size of the shaft door's
    // leaf.
    shaft.box({-1.0f, kHeight * 0.5f, -0.1f}, {0.8f, kHeight, 0.2f}, dark);
    shaft.box({1.0f, kHeight * 0.5f, -0.1f}, {0.8f, kHeight, 0.2f}, dark);
    shaft.box({0.0f, 2.7f, -0.1f}, {1.2f, 1.0f, 0.2f}, dark);
    shaft.box({0.0f, 2.26f, 0.015f}, {1.4f, 0.12f, 0.03f}, hazard, false);
    for (float x : {-0.66f, 0.66f}) shaft.box({x, 1.1f, 0.015f}, {0.12f, 2.2f, 0.03f}, hazard, false);
    shaft.box({0.0f, 2.5f, 0.02f}, {0.5f, 0.12f, 0.02f}, kCommon + "led_amber.json", false);
    const std::string shaftMesh = "meshes/kit/elevator_shaft.json";
    const std::string shaftBoxes = "colliders/kit/elevator_shaft.json";
    // Both files are put together, so testing for the mesh is enough. The shell itself is needed
    // in every elevator room by the call that follows.
    if (!meshes_.has(shaftMesh)) {
        meshes_.put(shaftMesh, shaft.meshJson());
        meshes_.put(shaftBoxes, shaft.boxesJson());
    }
    shaft.addMergedComponents(unit.child("Shaft"), shaftMesh, shaftBoxes);

    // car refers into unit's child list, so everything inside the car is finished before ShaftDoor
    // is added: that call may move the list and leave car dangling.
    Node& car = unit.child("Car", {0.0f, 0.0f, -1.3f});
    Shell carShell;
    carShell.box({0.0f, -0.01f, 0.0f}, {2.2f, 0.06f, 2.0f}, kCommon + "rubber.json");
    carShell.box({0.0f, 1.2f, -0.98f}, {2.2f, 2.4f, 0.04f}, metal);
    for (float x : {-1.08f, 1.08f}) carShell.box({x, 1.2f, 0.0f}, {0.04f, 2.4f, 2.0f}, metal);
    carShell.box({-0.8f, 1.2f, 0.98f}, {0.6f, 2.4f, 0.04f}, metal);
    carShell.box({0.8f, 1.2f, 0.98f}, {0.6f, 2.4f, 0.04f}, metal);
    carShell.box({0.0f, 2.3f, 0.98f}, {1.0f, 0.2f, 0.04f}, metal);
    carShell.box({0.0f, 2.42f, 0.0f}, {2.2f, 0.04f, 2.0f}, dark);
    carShell.box({0.0f, 2.39f, 0.0f}, {0.6f, 0.02f, 0.6f}, "materials/" + f + "/bulb.json", false);
    carShell.cylinder({0.0f, 0.95f, -0.9f}, 0.025f, 1.8f, metal, {0.0f, 0.0f, 90.0f});
    // Named by biome folder because the ceiling panel uses that biome's bulb material; the other
    // elevator meshes use common materials and serve all biomes.
    const std::string carMesh = "meshes/kit/elevator_car_" + f + ".json";
    if (!meshes_.has(carMesh)) meshes_.put(carMesh, carShell.meshJson());
    carShell.addComponents(car, carMesh);
    Node& light = car.child("CarLight", {0.0f, 2.2f, 0.0f}, {90.0f, 0.0f, 0.0f});
    Json& lightComponent = light.add(
        "Light", Json{{"type", 1},
                      {"color", Json::array({biome_.lampColor.x, biome_.lampColor.y, biome_.lampColor.z, 1.0f})},
                      {"intensity", 3.0f},
                      {"range", 4.0f}});
    // add returns the whole component, so enabled is written beside type and fields, not among the
    // fields.
    lightComponent["enabled"] = false;

    Shell leaf;
    leaf.box({0.0f, 0.0f, 0.0f}, {1.04f, 2.2f, 0.04f}, metal);
    leaf.box({0.0f, 0.0f, 0.0f}, {0.04f, 2.2f, 0.05f}, dark);
    const std::string leafMesh = "meshes/kit/elevator_car_door.json";
    if (!meshes_.has(leafMesh)) meshes_.put(leafMesh, leaf.meshJson());
    const V3 carDoorIdle{0.0f, 1.1f, 1.03f};
    // Relative to the car. Shifted by 1.0, the 1.04 wide leaf covers 0.48 to 1.52 and leaves the
    // opening from -0.5 to 0.5 almost entirely free.
    const V3 carDoorOpen{1.0f, 1.1f, 1.03f};
    Node& carDoor = car.child("CarDoor", carDoorIdle);
    leaf.addComponents(carDoor, leafMesh);

    const std::string buttonMesh = "meshes/kit/button.json";
    if (!meshes_.has(buttonMesh)) {
        Shell button;
        button.box({0.0f, 0.0f, 0.03f}, {0.07f, 0.07f, 0.03f}, kCommon + "button.json");
        button.box({0.0f, 0.0f, 0.01f}, {0.16f, 0.24f, 0.02f}, metal);
        meshes_.put(buttonMesh, button.meshJson());
    }
    // The el reference is a path from the root, so the unit must stay a top-level node named
    // Elevator.
    auto addButton = [&](Node& parent, const std::string& name, V3 pos, float turn, int state) {
        Node& b = parent.child(name, pos, {0.0f, turn, 0.0f});
        b.tag = "button";
        b.add("MeshRenderer", Json{{"mesh", buttonMesh}, {"materials", Json::array({kCommon + "button.json", metal})}});
        b.add("BoxCollider", Json{{"center", toJson({0.0f, 0.0f, 0.02f})}, {"size", toJson({0.16f, 0.24f, 0.06f})}});
        b.add("button", Json{{"state", state}, {"el", refTo("Elevator")}});
    };
    addButton(car, "CarButton", {1.05f, 1.25f, 0.6f}, 270.0f, 0);

    Shell shaftDoor;
    shaftDoor.box({0.0f, 0.0f, 0.0f}, {1.2f, 2.2f, 0.06f}, dark);
    shaftDoor.box({0.0f, -0.9f, 0.0f}, {1.2f, 0.2f, 0.07f}, hazard);
    const std::string shaftDoorMesh = "meshes/kit/elevator_shaft_door.json";
    if (!meshes_.has(shaftDoorMesh)) meshes_.put(shaftDoorMesh, shaftDoor.meshJson());
    const V3 shaftIdle{0.0f, 1.1f, -0.1f};
    // Raised by 2.3, the 2.2 high leaf has its lower edge at 2.3, above the doorway.
    const V3 shaftOpen{0.0f, 3.4f, -0.1f};
    Node& door = unit.child("ShaftDoor", shaftIdle);
    shaftDoor.addComponents(door, shaftDoorMesh);
    addButton(unit, "CallButton", {0.95f, 1.25f, 0.0f}, 0.0f, 3);

    // Must equal the position the Car node was created with; the upper and lower stops are
    // measured from it.
    const V3 idle{0.0f, 0.0f, -1.3f};
    // The volume spans local z from -2.2 to -0.4, within the car's -2.3 to -0.3, so it does not
    // reach out through the shaft door.
    unit.add("BoxCollider",
             Json{{"isTrigger", true}, {"center", toJson({0.0f, 1.1f, -1.3f})}, {"size", toJson({1.9f, 2.1f, 1.8f})}});
    unit.add("AudioSource", spatialSource());
    unit.add("elevator", Json{{"stateChangeSound", sound("elevator_chime")},
                              {"doorOpeningSound", sound("elevator_door_open")},
                              {"elevatorMoveSound", sound("elevator_move_loop")},
                              {"lighter", refTo("Elevator/Car/CarLight")},
                              {"shaftDoor", refTo("Elevator/ShaftDoor")},
                              {"idleSDpos", toJson(shaftIdle)},
                              {"openedSDpos", toJson(shaftOpen)},
                              {"shaftDoorOpenTime", 1.6f},
                              {"elevatorObj", refTo("Elevator/Car")},
                              {"idlePOs", toJson(idle)},
                              {"downPos", toJson(idle + V3{0.0f, -4.5f, 0.0f})},
                              {"upPos", toJson(idle + V3{0.0f, 4.5f, 0.0f})},
                              {"elevatorMoveTime", 4.0f},
                              {"elevatorDoor", refTo("Elevator/Car/CarDoor")},
                              {"idleElDoorPos", toJson(carDoorIdle)},
                              {"openedElDoorPos", toJson(carDoorOpen)},
                              {"elevatorDoorOpenTime", 1.2f}});
}

} // namespace roomgen
