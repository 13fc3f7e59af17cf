/*
 * Builds a room's furniture as boxes and cylinders in the Shell, together with the storage nodes
 * where loose items and fuses appear. place() turns a stretch of wall into a Slot and hands it to
 * the method for that piece, which works in lateral position, depth and height; depth grows
 * towards the wall, so d1 is the back of a piece and d0 its front. A piece that holds items calls
 * storage() once and then point() for its spots, which fills the node's generator and a matching
 * StorageRecord together. Sizes and variations come from the shared rng_, so adding, dropping or
 * reordering a draw changes everything drawn after it.
 */
#include "Furnisher.h"

#include <algorithm>
#include <cmath>

namespace roomgen {
namespace {

constexpr float kDegToRad = 0.01745329252f;
// A std::string and not a plain literal, so that kCommon + "name.json" and kCommon + tones[i]
// concatenate.
const std::string kCommon = "materials/common/";

// A cupboard door's leaf in its own frame: it runs from the hinge along +x, its
// face across y, up along z; the handle near the free edge, on the face towards
// the room.
struct Leaf {
    V3 panelCenter;
    V3 panelSize;
    V3 handleCenter;
    V3 handleSize;
};

Leaf leafParts(int widthMm, int heightMm) {
    const float width = static_cast<float>(widthMm) / 1000.0f;
    const float height = static_cast<float>(heightMm) / 1000.0f;
    return {{width * 0.5f, 0.0f, height * 0.5f},
            {width, 0.025f, height},
            {width - 0.06f, 0.03f, 1.05f},
            {0.02f, 0.03f, 0.14f}};
}

} // namespace

// storagesPath is the path of the storages node itself and is put before each storage's name in
// the records; when it is empty the bare name is the path.
Furnisher::Furnisher(const Biome& biome, Shell& shell, Node& storages, std::string storagesPath, Rng& rng, bool fuses,
                     MeshFiles& meshes)
    : biome_(biome), shell_(shell), storages_(storages), storagesPath_(std::move(storagesPath)), rng_(rng),
      fuses_(fuses), meshes_(meshes) {}

// Odd indices give a fuse and even ones a loose item, and without fuses_ it is a loose item
// throughout. Callers that count spots get every second one as a fuse; fuseOr(1) means a fuse
// whenever this furnisher places them.
int Furnisher::fuseOr(int i) const { return fuses_ && i % 2 == 1 ? kFuseId : kLooseItemId; }

// Opens the node a piece's items belong to, on the floor at the middle of the slot and turned by
// the side's yaw. The generator starts with empty spot lists, which point() fills. The returned
// Storage keeps origin and yaw so that local() can undo them later.
Furnisher::Storage Furnisher::storage(const std::string& kind, const Slot& s, float depthCenter, bool randomRotation) {
    // One counter runs across all kinds, so a shelf followed by a desk gives Shelf0 and Desk1, and
    // no two storages of this furnisher share a name or a path.
    const std::string name = kind + std::to_string(counter_++);
    const V3 origin = s.side.at(s.mid(), depthCenter, 0.0f);
    const float yaw = s.side.yawIn();
    Node& node = storages_.child(name, origin, {0.0f, yaw, 0.0f});
    node.add("storageItemsGenerator", Json{{"randomRotation", randomRotation},
                                           {"items", biome_.items},
                                           {"spotPositions", Json::array()},
                                           {"spawnIds", Json::array()}});
    StorageRecord record;
    record.path = storagesPath_.empty() ? name : storagesPath_ + "/" + name;
    record.items = biome_.items.size();
    records_.push_back(record);
    // The record is handed out as an index and not as a pointer, because a later push_back may
    // move the vector's contents.
    return {&node, records_.size() - 1, origin, yaw};
}

// The inverse of the storage node's placement: take off the origin, then turn back by the yaw
// about y. At a yaw of 90 an offset of one metre along world x comes out as one metre along local
// z. Heights pass through unchanged apart from the origin's.
V3 Furnisher::local(const Storage& st, V3 world) {
    const V3 d = world - st.origin;
    const float c = std::cos(st.yaw * kDegToRad);
    const float sn = std::sin(st.yaw * kDegToRad);
    return {d.x * c - d.z * sn, d.y, d.x * sn + d.z * c};
}

// Adds one spot, given in world coordinates, to a storage. spotPositions and spawnIds are parallel
// arrays, and the record's ids and points repeat the same count, so the four must grow together.
void Furnisher::point(Storage& st, V3 world, int id) {
    StorageRecord& record = records_[st.record];
    // A spot is only a place on the storage, not an object: a level holds
    // thousands of them.
    Json& fields = st.node->components.back()["fields"];
    // The fields come from the node's last component, which is the generator that storage() added.
    // Putting another component on the storage node before its spots are done would send them to
    // the wrong one.
    fields["spotPositions"].push_back(toJson(local(st, world)));
    fields["spawnIds"].push_back(id);
    record.ids.push_back(id);
    ++record.points;
}

// lat0 and lat1 bound the piece along the side and back is the depth its rear stands at. A stretch
// under 0.6 m stays empty; the pieces rely on this, since most of them cap their length from above
// but set no minimum of their own.
void Furnisher::place(Piece piece, const Side& side, float lat0, float lat1, float back) {
    const Slot s{side, lat0, lat1, back};
    if (s.length() < 0.6f) return;
    switch (piece) {
    case Piece::Shelf:
        shelf(s, false);
        break;
    case Piece::Bookshelf:
        shelf(s, true);
        break;
    case Piece::Desk:
        desk(s);
        break;
    case Piece::FilingCabinet:
        filingCabinet(s);
        break;
    case Piece::LabBench:
        labBench(s);
        break;
    case Piece::FumeHood:
        fumeHood(s);
        break;
    case Piece::ChestFreezer:
        chestFreezer(s);
        break;
    case Piece::UprightFreezer:
        uprightFreezer(s);
        break;
    case Piece::MeatRack:
        meatRack(s);
        break;
    case Piece::Crates:
        crates(s);
        break;
    case Piece::Barrels:
        barrels(s);
        break;
    case Piece::Machinery:
        machinery(s);
        break;
    case Piece::Lockers:
        lockers(s);
        break;
    case Piece::Pallet:
        pallet(s);
        break;
    case Piece::WaterCooler:
        waterCooler(s);
        break;
    case Piece::PipeStack:
        pipeStack(s);
        break;
    }
}

// Metal or wooden shelving: end panels, a back, four boards. Items lie on the
// middle boards; the top one carries boxes or books that stay put.
void Furnisher::shelf(const Slot& s, bool books) {
    // At most 3 m long and centred in the slot, so a longer slot leaves equal gaps at both ends.
    const float length = std::min(s.length(), 3.0f);
    const float l0 = s.mid() - length * 0.5f;
    const float l1 = s.mid() + length * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.5f;
    const std::string& body = books ? m("body") : m("metal");
    shell_.sideBox(s.side, l0, l0 + 0.04f, d0, d1, 0.0f, 2.0f, body);
    shell_.sideBox(s.side, l1 - 0.04f, l1, d0, d1, 0.0f, 2.0f, body);
    shell_.sideBox(s.side, l0, l1, d1 - 0.03f, d1, 0.0f, 2.0f, body);
    // Undersides of the boards, each 3 cm thick. Things therefore stand at 0.63, 1.13 and 1.63,
    // the heights used further down for the item spots and the dressing; moving a board means
    // moving those too.
    const float boards[] = {0.1f, 0.6f, 1.1f, 1.6f, 1.97f};
    for (float y : boards) shell_.sideBox(s.side, l0 + 0.04f, l1 - 0.04f, d0, d1 - 0.03f, y, y + 0.03f, body);
    // Dressing on the top board.
    const int decor = static_cast<int>(length / 0.35f);
    for (int i = 0; i < decor; ++i) {
        const float a = l0 + 0.08f + static_cast<float>(i) * 0.35f;
        if (books) {
            const float h = rng_.range(0.22f, 0.32f);
            const char* tones[] = {"paint_red.json", "paint_blue.json", "paint_green.json", "cardboard.json"};
            shell_.sideBox(s.side, a, a + rng_.range(0.2f, 0.3f), d0 + 0.1f, d1 - 0.06f, 1.63f, 1.63f + h,
                           kCommon + tones[rng_.below(4)], false);
        } else if (rng_.chance(0.6f)) {
            const float h = rng_.range(0.15f, 0.3f);
            shell_.sideBox(s.side, a, a + 0.3f, d0 + 0.05f, d1 - 0.06f, 1.63f, 1.63f + h, kCommon + "cardboard.json",
                           false);
        }
    }
    Storage st = storage(books ? "Bookshelf" : "Shelf", s, (d0 + d1) * 0.5f, false);
    // One spot for about every 0.6 m of board, centred in equal steps between margins of 0.1 m. A
    // shelf of 2.5 m gets 4 spots per board at steps of 2.3 / 4 = 0.575 m.
    const int perBoard = std::max(1, static_cast<int>(length / 0.6f));
    const float step = (length - 0.2f) / static_cast<float>(perBoard);
    const float levels[] = {0.63f, 1.13f};
    int n = 0;
    for (float y : levels) {
        for (int i = 0; i < perBoard; ++i) {
            const float lat = l0 + 0.1f + step * (static_cast<float>(i) + 0.5f);
            // n advances on the upper board alone, so the lower one holds loose items and the
            // upper one alternates: with 4 spots and fuses allowed, the second and fourth are
            // fuses.
            point(st, s.side.at(lat, (d0 + d1) * 0.5f - 0.03f, y), y > 1.0f ? fuseOr(n++) : kLooseItemId);
        }
    }
    // Offices keep their books, storage and cold rooms their stock behind doors;
    // laboratories and workshops leave their racks open.
    const bool againstWall = s.back > 2.0f; // a free-standing rack is reached from both sides
    if (againstWall && (books || biome_.id == 2 || biome_.id == 4)) hingedDoors(st, s, l0, l1, d0, 1.98f);
}

// A desk with a monitor, papers and a chair pulled up to it.
void Furnisher::desk(const Slot& s) {
    // Capped at 1.8 m and centred in the slot. The desk is 0.75 m deep, but the chair in front
    // takes the whole piece to 1.35 m from the back.
    const float length = std::min(s.length(), 1.8f);
    const float l0 = s.mid() - length * 0.5f;
    const float l1 = s.mid() + length * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.75f;
    shell_.sideBox(s.side, l0, l1, d0, d1, 0.72f, 0.76f, m("top"));
    shell_.sideBox(s.side, l0 + 0.05f, l1 - 0.05f, d1 - 0.05f, d1 - 0.02f, 0.2f, 0.72f, m("body"));
    for (float lat : {l0 + 0.04f, l1 - 0.04f})
        for (float dep : {d0 + 0.04f, d1 - 0.04f}) {
            V3 c = s.side.at(lat, dep, 0.36f);
            shell_.box(c, {0.05f, 0.72f, 0.05f}, m("metal"), false);
        }
    // Monitor at the back, facing the chair.
    const float ml = s.mid() + rng_.range(-0.2f, 0.2f);
    shell_.sideBox(s.side, ml - 0.25f, ml + 0.25f, d1 - 0.2f, d1 - 0.15f, 0.8f, 1.15f, kCommon + "metal_dark.json",
                   false);
    // The screen is a thin box 1 cm in front of the casing on the d0 side, the side the chair
    // stands on.
    shell_.sideBox(s.side, ml - 0.22f, ml + 0.22f, d1 - 0.21f, d1 - 0.2f, 0.83f, 1.12f, m("screen"), false);
    shell_.sideBox(s.side, ml - 0.05f, ml + 0.05f, d1 - 0.2f, d1 - 0.1f, 0.76f, 0.8f, kCommon + "metal_dark.json",
                   false);
    shell_.sideBox(s.side, ml - 0.22f, ml + 0.22f, d0 + 0.15f, d0 + 0.3f, 0.76f, 0.78f, kCommon + "metal_dark.json",
                   false);
    // Papers left lying about.
    for (int i = 0; i < 2; ++i) {
        // The second sheet lies 2 mm higher than the first, so where the two overlap their faces
        // do not coincide and flicker.
        const V3 c =
            s.side.at(l0 + 0.25f + 0.3f * static_cast<float>(i), d0 + 0.35f, 0.765f + 0.002f * static_cast<float>(i));
        shell_.turnedBox(c, {0.21f, 0.003f, 0.297f}, {0.0f, rng_.range(0.0f, 360.0f), 0.0f}, kCommon + "paper.json");
    }
    // The chair, pushed back a little.
    const float cl = s.mid() + rng_.range(-0.3f, 0.3f);
    // Depth of the seat's centre. The seat reaches 0.23 m to either side of it, which leaves 12 cm
    // between its edge and the desk.
    const float cd = d0 - 0.35f;
    shell_.sideBox(s.side, cl - 0.23f, cl + 0.23f, cd - 0.23f, cd + 0.23f, 0.42f, 0.47f, kCommon + "metal_dark.json",
                   false);
    shell_.sideBox(s.side, cl - 0.23f, cl + 0.23f, cd - 0.25f, cd - 0.21f, 0.47f, 0.95f, kCommon + "metal_dark.json",
                   false);
    shell_.box(s.side.at(cl, cd, 0.21f), {0.06f, 0.42f, 0.06f}, m("metal"), false);
    // The chair's parts are drawn without colliders of their own; one box round seat, back and leg
    // stands in for them, so nothing catches on the gaps between.
    V3 chairCenter;
    V3 chairSize;
    s.side.box(cl - 0.25f, cl + 0.25f, cd - 0.25f, cd + 0.25f, 0.0f, 0.95f, chairCenter, chairSize);
    shell_.collider(chairCenter, chairSize);
    Storage st = storage("Desk", s, (d0 + d1) * 0.5f, true);
    point(st, s.side.at(l0 + length * 0.25f, d0 + 0.3f, 0.76f), kLooseItemId);
    // The right-hand spot is a fuse whenever fuses are allowed and the left-hand one is not, so a
    // desk offers at most one.
    point(st, s.side.at(l1 - length * 0.25f, d0 + 0.3f, 0.76f), fuseOr(1));
}

void Furnisher::filingCabinet(const Slot& s) {
    // One cabinet or two, each taking 0.5 m: a slot of 1.0 m gives 1 and one of 1.2 m gives 2. The
    // clamp keeps one cabinet even when the division gives less.
    const int count = std::clamp(static_cast<int>(s.length() / 0.55f), 1, 2);
    const float width = 0.5f;
    float lat = s.mid() - width * static_cast<float>(count) * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.6f;
    Storage st = storage("Cabinet", s, (d0 + d1) * 0.5f, true);
    for (int i = 0; i < count; ++i, lat += width) {
        shell_.sideBox(s.side, lat + 0.01f, lat + width - 0.01f, d0, d1, 0.0f, 1.32f, m("accent"));
        for (int k = 0; k < 4; ++k) {
            // Four drawer fronts 0.31 m apart and 0.27 m high. The last starts at 1.03 and ends at
            // 1.30, just under the cabinet's top at 1.32, where the items lie.
            const float y = 0.1f + 0.31f * static_cast<float>(k);
            shell_.sideBox(s.side, lat + 0.04f, lat + width - 0.04f, d0 - 0.015f, d0, y, y + 0.27f, m("accent"), false);
            shell_.sideBox(s.side, lat + 0.18f, lat + 0.32f, d0 - 0.035f, d0 - 0.015f, y + 0.2f, y + 0.23f, m("metal"),
                           false);
        }
        point(st, s.side.at(lat + width * 0.5f, (d0 + d1) * 0.5f, 1.32f), i == 0 ? kLooseItemId : fuseOr(1));
    }
}

// A laboratory bench: cupboards under a dark worktop, glassware on a back shelf.
void Furnisher::labBench(const Slot& s) {
    const float length = std::min(s.length(), 3.0f);
    const float l0 = s.mid() - length * 0.5f;
    const float l1 = s.mid() + length * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.8f;
    V3 c;
    V3 size;
    // The cupboards stand 5 cm behind the front of the worktop. Both are drawn without colliders
    // and share the single box added below, which runs from the floor to the top at 0.92, so the
    // overhang is solid down to the floor.
    shell_.sideBox(s.side, l0 + 0.02f, l1 - 0.02f, d0 + 0.05f, d1, 0.0f, 0.88f, m("body"), false);
    shell_.sideBox(s.side, l0, l1, d0, d1, 0.88f, 0.92f, m("top"), false);
    s.side.box(l0, l1, d0, d1, 0.0f, 0.92f, c, size);
    shell_.collider(c, size);
    // Cupboard fronts of about 0.6 m: the count is rounded down and the width then stretched to
    // fill the bench, so no narrow front is left over at the end.
    const int doors = std::max(1, static_cast<int>(length / 0.6f));
    const float dw = (length - 0.04f) / static_cast<float>(doors);
    for (int i = 0; i < doors; ++i) {
        const float a = l0 + 0.02f + dw * static_cast<float>(i);
        shell_.sideBox(s.side, a + 0.02f, a + dw - 0.02f, d0 + 0.035f, d0 + 0.05f, 0.08f, 0.8f, m("body"), false);
        shell_.sideBox(s.side, a + dw * 0.5f - 0.08f, a + dw * 0.5f + 0.08f, d0 + 0.02f, d0 + 0.035f, 0.7f, 0.72f,
                       m("metal"), false);
    }
    // Back shelf with glassware.
    shell_.sideBox(s.side, l0 + 0.1f, l1 - 0.1f, d1 - 0.25f, d1, 1.38f, 1.41f, m("metal"));
    // Starts 0.3 m in and stops 0.2 m before the end; with radii up to 6 cm the glasses stay on
    // the shelf, which ends 0.1 m short of the bench. A cylinder is placed by its centre, hence
    // half the height on top of the shelf's 1.41.
    for (float lat = l0 + 0.3f; lat < l1 - 0.2f; lat += rng_.range(0.2f, 0.4f)) {
        const float h = rng_.range(0.12f, 0.3f);
        shell_.cylinder(s.side.at(lat, d1 - 0.12f, 1.41f + h * 0.5f), rng_.range(0.03f, 0.06f), h, m("glass"));
    }
    if (rng_.chance(0.5f)) {
        const float ml = s.mid();
        shell_.sideBox(s.side, ml - 0.3f, ml + 0.3f, d1 - 0.35f, d1 - 0.05f, 0.92f, 1.2f, kCommon + "metal_dark.json",
                       false);
        shell_.sideBox(s.side, ml - 0.2f, ml + 0.1f, d1 - 0.36f, d1 - 0.35f, 0.98f, 1.14f, m("screen"), false);
    }
    Storage st = storage("Bench", s, (d0 + d1) * 0.5f, true);
    // A 3 m bench gets 4 spots, 0.75 m apart and the first 0.375 m in; with fuses allowed the
    // second and fourth are fuses. They lie 0.25 m behind the front edge, clear of the instrument,
    // whose screen begins 0.44 m behind it.
    const int count = std::max(1, static_cast<int>(length / 0.75f));
    const float step = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        point(st, s.side.at(l0 + step * (static_cast<float>(i) + 0.5f), d0 + 0.25f, 0.92f), fuseOr(i));
}

// The hood holds no items, so it opens no storage. Its duct fills the space from the hood's top at
// 2.3 up to kHeight.
void Furnisher::fumeHood(const Slot& s) {
    const float width = std::min(s.length(), 1.4f);
    const float l0 = s.mid() - width * 0.5f;
    const float l1 = s.mid() + width * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.8f;
    shell_.sideBox(s.side, l0, l1, d0, d1, 0.0f, 0.9f, m("body"));
    shell_.sideBox(s.side, l0, l1, d0 + 0.1f, d1, 0.9f, 2.3f, m("body"), false);
    shell_.sideBox(s.side, l0 + 0.05f, l1 - 0.05f, d0 + 0.08f, d0 + 0.1f, 1.0f, 1.8f, m("glass"), false);
    shell_.sideBox(s.side, l0 + 0.1f, l0 + 0.3f, d0 + 0.07f, d0 + 0.08f, 1.9f, 2.0f, kCommon + "led_amber.json", false);
    shell_.sideBox(s.side, s.mid() - 0.15f, s.mid() + 0.15f, d1 - 0.3f, d1, 2.3f, kHeight, m("metal"), false);
    V3 c;
    V3 size;
    // The lower cabinet is solid by itself. This box covers the upper part and starts at the pane,
    // 2 cm in front of the hood's body, so the glass is solid as well.
    s.side.box(l0, l1, d0 + 0.08f, d1, 0.9f, 2.3f, c, size);
    shell_.collider(c, size);
}

void Furnisher::chestFreezer(const Slot& s) {
    const float length = std::min(s.length(), 1.8f);
    const float l0 = s.mid() - length * 0.5f;
    const float l1 = s.mid() + length * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.8f;
    shell_.sideBox(s.side, l0, l1, d0, d1, 0.08f, 0.85f, m("body"));
    shell_.sideBox(s.side, l0 + 0.03f, l1 - 0.03f, d0 + 0.03f, d1 - 0.03f, 0.0f, 0.08f, kCommon + "metal_dark.json",
                   false);
    // Stands out 5 mm on every side, so that it shows as a dark seam between lid and chest.
    shell_.sideBox(s.side, l0 - 0.005f, l1 + 0.005f, d0 - 0.005f, d1 + 0.005f, 0.74f, 0.75f,
                   kCommon + "metal_dark.json", false);
    shell_.sideBox(s.side, s.mid() - 0.3f, s.mid() + 0.3f, d0 - 0.04f, d0, 0.66f, 0.7f, m("metal"), false);
    shell_.sideBox(s.side, l0 + 0.1f, l0 + 0.3f, d0 - 0.01f, d0, 0.45f, 0.55f, m("screen"), false);
    // Frost on the lid.
    shell_.sideBox(s.side, l0 + 0.1f, l1 - 0.1f, d0 + 0.1f, d1 - 0.1f, 0.85f, 0.86f, kCommon + "ice.json", false);
    Storage st = storage("Freezer", s, (d0 + d1) * 0.5f, true);
    // At 0.86 the items rest on the frost, which is 1 cm thick on top of the lid at 0.85.
    point(st, s.side.at(l0 + length * 0.28f, (d0 + d1) * 0.5f, 0.86f), kLooseItemId);
    point(st, s.side.at(l1 - length * 0.28f, (d0 + d1) * 0.5f, 0.86f), fuseOr(1));
}

// Scenery without a storage. The thin dark strip at 1.2 reads as the gap between two doors, and
// the handle beside the right edge runs across it.
void Furnisher::uprightFreezer(const Slot& s) {
    const float width = std::min(s.length(), 0.9f);
    const float l0 = s.mid() - width * 0.5f;
    const float l1 = s.mid() + width * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.75f;
    shell_.sideBox(s.side, l0, l1, d0, d1, 0.0f, 2.0f, m("body"));
    shell_.sideBox(s.side, l0 + 0.02f, l1 - 0.02f, d0 - 0.01f, d0, 1.2f, 1.21f, kCommon + "metal_dark.json", false);
    shell_.sideBox(s.side, l1 - 0.1f, l1 - 0.06f, d0 - 0.05f, d0, 0.7f, 1.6f, m("metal"), false);
    shell_.sideBox(s.side, l0 + 0.08f, l0 + 0.3f, d0 - 0.01f, d0, 1.7f, 1.8f, kCommon + "display_blue.json", false);
}

void Furnisher::meatRack(const Slot& s) {
    const float length = std::min(s.length(), 3.2f);
    const float l0 = s.mid() - length * 0.5f;
    const float l1 = s.mid() + length * 0.5f;
    // The rail hangs 0.45 m out from the back, and the hanging pieces, 0.13 m to either side of
    // it, stay clear of the wall.
    const float dep = s.back - 0.45f;
    shell_.sideBox(s.side, l0, l1, dep - 0.03f, dep + 0.03f, 2.45f, 2.5f, m("metal"), false);
    for (float lat : {l0 + 0.05f, l1 - 0.05f})
        shell_.sideBox(s.side, lat - 0.03f, lat + 0.03f, dep - 0.03f, dep + 0.03f, 2.5f, kHeight, m("metal"), false);
    // The pieces are 0.34 m wide and at least 0.45 m apart, so neighbours keep 11 cm or more
    // between them.
    for (float lat = l0 + 0.35f; lat < l1 - 0.25f; lat += rng_.range(0.45f, 0.6f)) {
        const float top = 2.45f;
        const float len = rng_.range(0.7f, 1.0f);
        shell_.box(s.side.at(lat, dep, top - 0.1f), {0.02f, 0.2f, 0.02f}, m("metal"), false);
        shell_.sideBox(s.side, lat - 0.17f, lat + 0.17f, dep - 0.13f, dep + 0.13f, top - 0.2f - len, top - 0.2f,
                       m("accent"), false);
    }
    V3 c;
    V3 size;
    // One box for the whole rack, with its underside at 1.2. The longest piece ends at 2.45 - 0.2
    // - 1.0 = 1.25, so the box covers every length drawn, and the space below it stays open.
    s.side.box(l0, l1, dep - 0.2f, dep + 0.2f, 1.2f, 2.5f, c, size);
    shell_.collider(c, size);
}

void Furnisher::crates(const Slot& s) {
    // One crate for each whole metre of slot, from 1 to 3. Each has a bay 1 m wide and is centred
    // in it, so crates of different sizes never overlap.
    const int count = std::clamp(static_cast<int>(s.length() / 1.0f), 1, 3);
    const float size = std::min(0.95f, s.back - (s.back - 1.3f));
    float lat = s.mid() - static_cast<float>(count) * 0.5f;
    Storage st = storage("Crates", s, s.back - 0.5f, true);
    for (int i = 0; i < count; ++i, lat += 1.0f) {
        const float a = rng_.range(0.75f, 0.95f) * size;
        const float l0 = lat + (1.0f - a) * 0.5f;
        const float d1 = s.back - 0.05f;
        shell_.sideBox(s.side, l0, l0 + a, d1 - a, d1, 0.0f, a, kCommon + "crate.json");
        float top = a;
        if (rng_.chance(0.4f)) {
            const float b = a * rng_.range(0.6f, 0.8f);
            // The upper crate may shift sideways by no more than the difference in size, which
            // keeps it within the lower one. With a = 0.8 and b = 0.6 it moves by 0 to 0.2 m.
            const float off = rng_.range(0.0f, a - b);
            shell_.sideBox(s.side, l0 + off, l0 + off + b, d1 - b - 0.05f, d1 - 0.05f, a, a + b,
                           kCommon + "crate.json");
            top = a + b;
            point(st, s.side.at(l0 + off + b * 0.5f, d1 - b * 0.5f - 0.05f, top), kLooseItemId);
        } else {
            // The spot goes on whatever is uppermost. A fuse can lie only on a crate that carries
            // no second one, and then only on the middle crate, index 1; a stack takes a loose
            // item.
            point(st, s.side.at(l0 + a * 0.5f, d1 - a * 0.5f, top), fuseOr(i));
        }
    }
}

void Furnisher::barrels(const Slot& s) {
    const int count = std::clamp(static_cast<int>(s.length() / 0.68f), 1, 3);
    // Centre of the first barrel. Barrels are 0.6 m across and 0.68 m apart, so three stand at
    // -0.68, 0 and +0.68 from the middle of the slot.
    float lat = s.mid() - 0.34f * static_cast<float>(count - 1);
    Storage st = storage("Barrels", s, s.back - 0.35f, true);
    for (int i = 0; i < count; ++i, lat += 0.68f) {
        const V3 base = s.side.at(lat, s.back - 0.35f, 0.0f);
        // One branch builds a temporary, so the conditional yields a string by value; the const
        // reference keeps it alive to the end of the loop body.
        const std::string& skin = i % 2 == 0 ? m("metal") : kCommon + "paint_blue.json";
        shell_.cylinder(base + V3{0.0f, 0.45f, 0.0f}, 0.3f, 0.9f, skin, {}, true, 14);
        // The hoops are 1 cm wider than the barrel so that they show, and have no collision of
        // their own.
        for (float y : {0.2f, 0.7f}) shell_.cylinder(base + V3{0.0f, y, 0.0f}, 0.31f, 0.03f, m("metal"), {}, false, 14);
        point(st, base + V3{0.0f, 0.9f, 0.0f}, kLooseItemId);
    }
}

// A pump or generator behind a guard rail, with pipes into the ceiling and
// status lamps on its face.
void Furnisher::machinery(const Slot& s) {
    const float length = std::min(s.length(), 2.4f);
    const float l0 = s.mid() - length * 0.5f;
    const float l1 = s.mid() + length * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.95f;
    shell_.sideBox(s.side, l0, l1, d0 + 0.1f, d1, 0.0f, 1.4f, m("body"));
    shell_.sideBox(s.side, l0 - 0.05f, l1 + 0.05f, d0 + 0.05f, d1, 0.0f, 0.12f, kCommon + "hazard.json", false);
    const float yaw = 90.0f * static_cast<float>(s.side.direction());
    // A cylinder stands upright unless turned: the roll of 90 lays it down and the yaw points it
    // along the side. With its centre at 1.65 and a radius of 0.25 it rests on the body's top at
    // 1.4 and reaches 1.9, the span of the collider added below.
    shell_.cylinder(s.side.at(s.mid(), (d0 + d1) * 0.5f + 0.05f, 1.65f), 0.25f, length * 0.7f, m("metal"),
                    {0.0f, yaw, 90.0f}, false, 16);
    for (int i = 0; i < 3; ++i) {
        const float a = l0 + 0.2f + 0.15f * static_cast<float>(i);
        const char* led = i == 0 ? "led_red.json" : (i == 1 ? "led_green.json" : "led_amber.json");
        shell_.sideBox(s.side, a, a + 0.08f, d0 + 0.09f, d0 + 0.1f, 1.1f, 1.16f, kCommon + led, false);
    }
    shell_.sideBox(s.side, l1 - 0.6f, l1 - 0.2f, d0 + 0.09f, d0 + 0.1f, 0.8f, 1.2f, m("screen"), false);
    for (float lat : {l0 + 0.3f, l1 - 0.3f})
        shell_.cylinder(s.side.at(lat, d1 - 0.2f, (1.4f + kHeight) * 0.5f), 0.09f, kHeight - 1.4f, m("metal"));
    V3 c;
    V3 size;
    s.side.box(l0, l1, d0 + 0.1f, d1, 1.4f, 1.9f, c, size);
    shell_.collider(c, size);
    // Guard rail in front.
    const float rail = d0 - 0.2f;
    // Four posts, at both ends and at each third. The extra centimetre in the bound keeps the last
    // one when the repeated addition lands slightly past l1.
    for (float lat = l0; lat <= l1 + 0.01f; lat += length / 3.0f)
        shell_.cylinder(s.side.at(lat, rail, 0.5f), 0.025f, 1.0f, kCommon + "paint_red.json");
    for (float y : {0.5f, 1.0f})
        shell_.cylinder(s.side.at(s.mid(), rail, y), 0.025f, length, kCommon + "paint_red.json", {0.0f, yaw, 90.0f});
    // One thin wall as long as the rail, from the floor to 1.05, closes the gaps between posts and
    // bars, so the machine cannot be reached from the front.
    s.side.box(l0, l1, rail - 0.03f, rail + 0.03f, 0.0f, 1.05f, c, size);
    shell_.collider(c, size);
}

void Furnisher::lockers(const Slot& s) {
    // Lockers 0.5 m wide, 1 to 6 of them, centred as a row. They are scenery with no storage; the
    // carcass is one solid box, and doors, vents and handles are drawn on its front without
    // collision.
    const int count = std::clamp(static_cast<int>(s.length() / 0.5f), 1, 6);
    const float width = 0.5f;
    const float l0 = s.mid() - width * static_cast<float>(count) * 0.5f;
    const float d1 = s.back;
    const float d0 = s.back - 0.5f;
    const std::string skin = biome_.id == 0 ? kCommon + "paint_green.json" : kCommon + "metal_dark.json";
    shell_.sideBox(s.side, l0, l0 + width * static_cast<float>(count), d0 + 0.02f, d1, 0.0f, 1.9f, skin);
    for (int i = 0; i < count; ++i) {
        const float a = l0 + width * static_cast<float>(i);
        shell_.sideBox(s.side, a + 0.02f, a + width - 0.02f, d0, d0 + 0.02f, 0.05f, 1.85f, skin, false);
        for (int v = 0; v < 4; ++v) {
            const float y = 1.5f + 0.06f * static_cast<float>(v);
            shell_.sideBox(s.side, a + 0.12f, a + 0.38f, d0 - 0.005f, d0, y, y + 0.02f, kCommon + "black.json", false);
        }
        shell_.sideBox(s.side, a + 0.38f, a + 0.42f, d0 - 0.03f, d0, 0.9f, 1.05f, m("metal"), false);
    }
}

void Furnisher::pallet(const Slot& s) {
    const float length = std::min(s.length(), 1.2f);
    const float l0 = s.mid() - length * 0.5f;
    const float d1 = s.back - 0.05f;
    const float d0 = d1 - 1.0f;
    shell_.sideBox(s.side, l0, l0 + length, d0, d1, 0.0f, 0.12f, kCommon + "wood.json");
    Storage st = storage("Pallet", s, (d0 + d1) * 0.5f, true);
    // top climbs with each layer and ends at the height of the items. Two layers of 0.3 and 0.45
    // give 0.12 + 0.75 = 0.87. Both boxes of a layer share one height, so the two spots can share
    // one top.
    float top = 0.12f;
    const int layers = 1 + rng_.below(2);
    for (int k = 0; k < layers; ++k) {
        const float h = rng_.range(0.3f, 0.45f);
        shell_.sideBox(s.side, l0 + 0.05f, l0 + length * 0.5f - 0.02f, d0 + 0.05f, d1 - 0.05f, top, top + h,
                       kCommon + "cardboard.json");
        shell_.sideBox(s.side, l0 + length * 0.5f + 0.02f, l0 + length - 0.05f, d0 + 0.05f, d1 - 0.05f, top, top + h,
                       kCommon + "cardboard.json");
        top += h;
    }
    point(st, s.side.at(l0 + length * 0.25f, (d0 + d1) * 0.5f, top), kLooseItemId);
    point(st, s.side.at(l0 + length * 0.75f, (d0 + d1) * 0.5f, top), fuseOr(1));
}

void Furnisher::waterCooler(const Slot& s) {
    const V3 base = s.side.at(s.mid(), s.back - 0.3f, 0.0f);
    shell_.box(base + V3{0.0f, 0.5f, 0.0f}, {0.35f, 1.0f, 0.35f}, kCommon + "paint_white.json");
    shell_.cylinder(base + V3{0.0f, 1.25f, 0.0f}, 0.15f, 0.5f, kCommon + "glass.json", {}, true);
    // The centre lies 5 mm in front of the body's face at back - 0.475, so the lamp is partly sunk
    // into the body and sticks out by 3.5 cm.
    shell_.box(s.side.at(s.mid(), s.back - 0.48f, 0.85f), {0.06f, 0.06f, 0.06f}, kCommon + "led_green.json", false);
}

void Furnisher::pipeStack(const Slot& s) {
    const int count = std::clamp(static_cast<int>(s.length() / 0.4f), 1, 4);
    float lat = s.mid() - 0.2f * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i, lat += 0.4f) {
        const float r = rng_.range(0.08f, 0.15f);
        // Each pipe runs from floor to ceiling and is placed by its middle, which is why the bands
        // below subtract half of kHeight to get from a height above the floor to an offset from c.
        const V3 c = s.side.at(lat, s.back - 0.25f, kHeight * 0.5f);
        shell_.cylinder(c, r, kHeight, i % 2 == 0 ? m("metal") : kCommon + "paint_red.json", {}, true);
        for (float y : {0.4f, 2.0f})
            shell_.cylinder(c + V3{0.0f, y - kHeight * 0.5f, 0.0f}, r + 0.03f, 0.08f, m("metal"));
        // Just the first pipe carries a wheel. The pipe's own radius is taken off so that the
        // spindle starts at its surface and not at its axis.
        if (i == 0) valveWheel(s.side, lat, s.back - 0.25f - r);
    }
}

// A valve wheel facing the room on its spindle out of the pipe: a rim of eight
// bars and two spokes across, so that it reads as a handwheel and not as a flat
// red disc stuck to the pipe.
void Furnisher::valveWheel(const Side& side, float lat, float pipeFront) {
    constexpr float kRadius = 0.14f;
    constexpr float kBar = 0.022f;
    constexpr float kOut = 0.06f; // from the pipe's face to the wheel
    constexpr float kY = 1.3f;
    const float yaw = 90.0f * static_cast<float>(side.direction());
    const float depth = pipeFront - kOut;
    const std::string red = kCommon + "paint_red.json";
    // The spindle runs from the wheel's plane to 2 cm inside the pipe, so no gap shows where it
    // meets the round surface. The pitch of 90 turns the cylinder's axis to point out into the
    // room.
    shell_.cylinder(side.at(lat, pipeFront - kOut * 0.5f + 0.01f, kY), 0.015f, kOut + 0.02f, m("metal"),
                    {90.0f, yaw, 0.0f}, false, 8);
    shell_.cylinder(side.at(lat, depth, kY), 0.03f, 0.04f, m("metal"), {90.0f, yaw, 0.0f}, false, 10);
    constexpr float kRadian = 3.14159265f / 180.0f;
    // Side of an octagon whose sides lie kRadius from the centre, 0.28 * tan(22.5) = 0.116, plus
    // one bar's thickness so that the ends overlap at the corners: about 0.138 m.
    const float chord = 2.0f * kRadius * std::tan(22.5f * kRadian) + kBar;
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k);
        const float c = std::cos(a * kRadian);
        const float sn = std::sin(a * kRadian);
        // A bar's centre sits at angle a on the rim, and the extra 90 degrees turn it across the
        // radius.
        shell_.turnedBox(side.at(lat + kRadius * c, depth, kY + kRadius * sn), {chord, kBar, kBar},
                         {0.0f, yaw, a + 90.0f}, red);
    }
    // Each spoke is a full diameter, so two of them meet four bars of the rim. They are a fifth
    // thinner than the bars, which keeps their faces from lying in the same plane.
    for (float a : {45.0f, 135.0f})
        shell_.turnedBox(side.at(lat, depth, kY), {2.0f * kRadius, kBar * 0.8f, kBar * 0.8f}, {0.0f, yaw, a}, red);
}

// Two pipes along the whole side, the second lower and 0.22 m further into the room. They also
// pass over a doorway; doorway affects the brackets alone.
void Furnisher::ceilingPipes(const Side& side, bool doorway) {
    const float yaw = 90.0f * static_cast<float>(side.direction());
    const float length = 2.0f * kInner;
    const float radii[] = {0.1f, 0.07f};
    const float ys[] = {2.9f, 2.65f};
    for (int i = 0; i < 2; ++i) {
        const float dep = kInner - 0.15f - 0.22f * static_cast<float>(i);
        shell_.cylinder(side.at(0.0f, dep, ys[i]), radii[i], length, i == 0 ? m("metal") : kCommon + "paint_red.json",
                        {0.0f, yaw, 90.0f}, false, 10);
    }
    // Brackets at -3.6, -1.8, 0, 1.8 and 3.6; the bound of 3.7 leaves room for rounding in the
    // sums. Over a doorway the middle one is left out.
    for (float lat = -3.6f; lat <= 3.7f; lat += 1.8f) {
        if (doorway && std::abs(lat) < 1.0f) continue;
        shell_.sideBox(side, lat - 0.03f, lat + 0.03f, kInner - 0.5f, kInner, 2.55f, 2.6f, m("metal"), false);
    }
}

void Furnisher::scatterPapers(int count, float extent) {
    for (int i = 0; i < count; ++i) {
        // Each sheet lies 1 mm higher than the one before, so overlapping sheets do not share a
        // plane. The braces evaluate from left to right, which fixes x as drawn before z on every
        // compiler.
        const V3 c{rng_.range(-extent, extent), 0.002f + 0.001f * static_cast<float>(i), rng_.range(-extent, extent)};
        shell_.turnedBox(c, {0.21f, 0.003f, 0.297f}, {0.0f, rng_.range(0.0f, 360.0f), 0.0f}, kCommon + "paper.json");
    }
}

} // namespace roomgen

namespace roomgen {

// The path doubles as the key: leaves of the same size in whole millimetres share one mesh file,
// built the first time it is asked for. Because the size is an integer, equal names mean equal
// shapes.
std::string Furnisher::leafMesh(int widthMm, int heightMm) {
    const std::string path =
        "meshes/kit/cupboard_leaf_" + std::to_string(widthMm) + "x" + std::to_string(heightMm) + ".json";
    if (meshes_.has(path)) return path;
    const Leaf parts = leafParts(widthMm, heightMm);
    Shell leaf;
    // Two materials, panel first and handle second, matched by the two entries of the renderer's
    // materials list in hingedDoors().
    leaf.box(parts.panelCenter, parts.panelSize, "panel");
    leaf.box(parts.handleCenter, parts.handleSize, "handle");
    meshes_.put(path, leaf.meshJson());
    return path;
}

// Cupboard doors on a shelf unit: leaves of at most 0.8 m, each hinged on its
// left edge, that the player pulls open (or walks into) and that swing shut again
// by themselves. They open into the room, away from the wall; a leaf is no wider
// than the unit is deep and a half, so open it stands out no further than a desk.
// The shelves' storage is the unit's own: the doors only hide what lies there.
void Furnisher::hingedDoors(const Storage& st, const Slot& s, float lat0, float lat1, float d0, float height) {
    // The 0.01 absorbs rounding, so a unit of exactly 2.4 m gets 3 leaves and not 4. At 3.0 m it
    // is 3.75 - 0.01, rounded up to 4 leaves in bays of 0.75 m.
    const int count = std::max(1, static_cast<int>(std::ceil((lat1 - lat0) / 0.8f - 0.01f)));
    const float width = (lat1 - lat0) / static_cast<float>(count);
    // Each leaf is 3 cm narrower than its bay: 1 cm at each end and 1 cm more of play. A bay of
    // 0.75 m gives 720 mm, and a height of 1.98 gives 1960 mm, which starts 2 cm above the floor.
    const int leafWidth = static_cast<int>(std::lround((width - 0.02f - 0.01f) * 1000.0f));
    const int leafHeight = static_cast<int>(std::lround((height - 0.02f) * 1000.0f));
    const std::string mesh = leafMesh(leafWidth, leafHeight);
    const Leaf parts = leafParts(leafWidth, leafHeight);
    for (int i = 0; i < count; ++i) {
        const std::string name = "Door" + std::to_string(i);
        // The door's full path, built from the storage's record. The doorTransform reference below
        // depends on it and on the child being named Leaf, so a rename must reach both places.
        const std::string path = records_[st.record].path + "/" + name;
        // The hinge on the unit's front edge; turned so that the leaf's own z is up
        // and it swings about it, from across the front towards the room.
        // The leaf runs along the hinge's -x in the storage's frame: hinge it on
        // whichever end of its bay makes that run across the bay.
        const float a = lat0 + width * static_cast<float>(i) + 0.01f;
        const float b = a + width - 0.02f;
        // Both ends of the bay are taken into the storage's frame, since the hinge is a child of
        // that node. The 2.5 cm in front of d0 is twice the panel's half thickness, so the closed
        // leaf clears the shelves by 1.25 cm.
        const V3 atA = local(st, s.side.at(a, d0 - 0.025f, 0.02f));
        const V3 atB = local(st, s.side.at(b, d0 - 0.025f, 0.02f));
        // The door's turn makes the leaf run towards smaller local x, so the hinge must be the end
        // with the larger x; from the other end the leaf would cover the neighbouring bay.
        const V3 hinge = atB.x > atA.x ? atB : atA;
        Node& door = st.node->child(name, hinge, {-90.0f, 180.0f, 0.0f});
        door.add("AudioSource",
                 Json{{"playOnAwake", false}, {"spatialBlend", 1.0f}, {"minDistance", 1.0f}, {"maxDistance", 25.0f}});
        door.add("StandartDoorScr",
                 Json{{"openStartSounds",
                       Json::array({"sounds/door_creak_1.ogg", "sounds/door_creak_2.ogg", "sounds/door_creak_3.ogg"})},
                      {"openBangSounds",
                       Json::array({"sounds/door_bang_1.ogg", "sounds/door_bang_2.ogg", "sounds/door_bang_3.ogg"})},
                      {"doorTransform", refTo(path + "/Leaf")},
                      {"MaxAngle", 100.0f},
                      {"doorOpenSpeed", 900.0f}});
        // The leaf is the panel, tagged for the player's push and the use button's
        // pull; its handle is part of its mesh, drawn in metal, and its panel's box
        // tells the door which way the leaf runs from the hinge.
        Node& leaf = door.child("Leaf");
        leaf.tag = "door";
        leaf.add("MeshRenderer", Json{{"mesh", mesh}, {"materials", Json::array({m("accent"), m("metal")})}});
        // The box covers the panel and leaves out the handle. It uses the same leafParts() result
        // as the mesh, so the drawn panel and the solid one agree.
        leaf.add("BoxCollider", Json{{"center", toJson(parts.panelCenter)}, {"size", toJson(parts.panelSize)}});
    }
}

} // namespace roomgen
