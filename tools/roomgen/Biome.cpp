/*
 * Holds the generator's look-up data: five biomes with their surfaces, lamps, furniture and item
 * lists, and the JSON of the material files that go with them. makeBiomes fills the biomes once,
 * biomes() hands out that one list, and material() turns a role such as "floor" into a path
 * through a biome's mat. materialFiles() builds the content behind those paths with the helpers
 * surface, glowing and plain. The two halves meet through path strings alone, so a path renamed in
 * a biome must be renamed in materialFiles() as well.
 */
#include "Biome.h"

#include <stdexcept>

namespace roomgen {
namespace {

// Red, green, blue and alpha in that order. Whole-number arguments such as color(1, 1, 1) become
// floats first, so the array holds floats throughout, and a left-out alpha gives an opaque colour.
Json color(float r, float g, float b, float a = 1.0f) { return Json::array({r, g, b, a}); }

// A textured material. The texture is given by its bare name: "wood" becomes textures/wood.png.
// Repeating is switched on whatever tiles is, so the image carries on where a mesh's texture
// coordinates run past its edge.
Json surface(const std::string& name, const std::string& texture, Json tint, float tiles = 1.0f) {
    Json m{{"name", name},
           {"shader", "Lit"},
           {"color", std::move(tint)},
           {"mainTexture", "textures/" + texture + ".png"},
           {"mainTextureRepeat", true}};
    // A scale of 1 leaves the key out and relies on the reader's default. The exact comparison
    // works because callers pass literals: 0.5 writes [0.5, 0.5], which stretches the image over
    // twice the length, and 2 repeats it twice as often.
    if (tiles != 1.0f) m["mainTextureScale"] = Json::array({tiles, tiles});
    return m;
}

// A material that gives off its own colour. In Unity-style lit shaders _EmissionColor takes effect
// only while the _EMISSION keyword is on, so the two are written together; dropping either one
// leaves the surface dark.
Json glowing(const std::string& name, Json base, Json glow, const std::string& texture = "") {
    Json m{{"name", name},
           {"shader", "Lit"},
           {"color", std::move(base)},
           {"keywords", Json::array({"_EMISSION"})},
           {"colors", Json{{"_EmissionColor", std::move(glow)}}}};
    // Without a texture name the key is left out altogether, because the prefix and extension
    // would otherwise join into a path to no image.
    if (!texture.empty()) m["mainTexture"] = "textures/" + texture + ".png";
    return m;
}

// An untextured material: one flat colour and no glow, for things such as glass, ice and plastic.
Json plain(const std::string& name, Json tint) {
    return Json{{"name", name}, {"shader", "Lit"}, {"color", std::move(tint)}};
}

// Biomes are pushed in id order, so list position and id agree from 0 to 4; a new biome belongs at
// the end with the next number. Lists may name an entry more than once, as storage does with
// Shelf, and the repeats stay separate entries: the six items of storage include cardboard_box
// twice and still count as six.
std::vector<Biome> makeBiomes() {
    const std::string c = "materials/common/";
    std::vector<Biome> list;

    Biome offices;
    offices.id = 0;
    offices.folder = "offices";
    offices.prefix = "office";
    // The five biomes fill the same ten roles, because material() throws for a role that is
    // missing. Furniture code asks for roles and not for files, so changing a path here recolours
    // whatever is built from that role in this biome.
    offices.mat = {{"floor", "materials/offices/floor.json"},
                   {"wall", "materials/offices/wall.json"},
                   {"ceiling", "materials/offices/ceiling.json"},
                   {"trim", c + "wood.json"},
                   {"body", c + "wood.json"},
                   {"top", c + "wood.json"},
                   {"accent", c + "paint_green.json"},
                   {"metal", c + "metal.json"},
                   {"glass", c + "glass.json"},
                   {"screen", c + "screen.json"}};
    offices.lamp = LampStyle::Panel;
    // The same three numbers stand in the bulb table of materialFiles(), where they colour the
    // glowing bulb. Change both together, or the lamp's light and its bulb will differ in hue.
    // This holds for the other four biomes too.
    offices.lampColor = {1.0f, 0.93f, 0.78f};
    offices.lampIntensity = 6.0f;
    offices.flicker = 0.45f;
    offices.wallPieces = {Piece::Desk, Piece::Bookshelf, Piece::Lockers, Piece::Desk, Piece::FilingCabinet};
    offices.cornerPieces = {Piece::FilingCabinet, Piece::WaterCooler, Piece::Crates};
    offices.islands = {Piece::Desk};
    offices.items = {"prefabs/items/binder.json",        "prefabs/items/mug.json",
                     "prefabs/items/cardboard_box.json", "prefabs/items/can.json",
                     "prefabs/items/document_memo.json", "prefabs/items/document_report.json",
                     "prefabs/items/minimap.json"};
    // This stores a copy, so fields set on the local variable after this point would not reach the
    // list.
    list.push_back(offices);

    Biome labs;
    labs.id = 1;
    labs.folder = "laboratories";
    labs.prefix = "lab";
    labs.mat = {{"floor", "materials/laboratories/floor.json"},
                {"wall", "materials/laboratories/wall.json"},
                {"ceiling", "materials/laboratories/ceiling.json"},
                {"trim", c + "metal.json"},
                {"body", c + "paint_white.json"},
                {"top", c + "rubber.json"},
                {"accent", c + "hazard.json"},
                {"metal", c + "metal.json"},
                {"glass", c + "glass.json"},
                {"screen", c + "screen.json"}};
    labs.lamp = LampStyle::Strip;
    labs.lampColor = {0.86f, 0.95f, 1.0f};
    labs.lampIntensity = 7.0f;
    labs.flicker = 0.3f;
    labs.wallPieces = {Piece::LabBench, Piece::FumeHood, Piece::Shelf, Piece::LabBench, Piece::UprightFreezer};
    labs.cornerPieces = {Piece::FilingCabinet, Piece::Barrels, Piece::UprightFreezer};
    labs.islands = {Piece::LabBench};
    labs.items = {"prefabs/items/flask.json",           "prefabs/items/jar.json",
                  "prefabs/items/bottle.json",          "prefabs/items/binder.json",
                  "prefabs/items/document_report.json", "prefabs/items/document_file.json",
                  "prefabs/items/detector.json",        "prefabs/items/light_meter.json"};
    list.push_back(labs);

    Biome storage;
    // Furnisher::shelf compares this id with 2 and 4 to decide which shelves get cupboard doors,
    // and Furnisher::lockers compares it with 0 to pick green paint. Renumbering the biomes means
    // changing those tests.
    storage.id = 2;
    storage.folder = "storage";
    storage.prefix = "storage";
    storage.mat = {{"floor", "materials/storage/floor.json"},
                   {"wall", "materials/storage/wall.json"},
                   {"ceiling", "materials/storage/ceiling.json"},
                   {"trim", c + "hazard.json"},
                   {"body", c + "metal.json"},
                   {"top", c + "metal.json"},
                   {"accent", c + "hazard.json"},
                   {"metal", c + "metal.json"},
                   {"glass", c + "glass.json"},
                   {"screen", c + "screen.json"}};
    storage.lamp = LampStyle::Dome;
    storage.lampColor = {1.0f, 0.78f, 0.5f};
    storage.lampIntensity = 7.5f;
    // Replaces the default range of 6.5. Of the five biomes, storage and maintenance set their
    // own; the others keep the default.
    storage.lampRange = 7.0f;
    storage.flicker = 0.35f;
    storage.wallPieces = {Piece::Shelf, Piece::Shelf, Piece::Pallet, Piece::Crates, Piece::Shelf};
    storage.cornerPieces = {Piece::Crates, Piece::Barrels, Piece::Pallet};
    storage.islands = {Piece::Shelf, Piece::Crates};
    storage.items = {"prefabs/items/cardboard_box.json", "prefabs/items/toolbox.json",
                     "prefabs/items/can.json",           "prefabs/items/bottle.json",
                     "prefabs/items/cardboard_box.json", "prefabs/items/document_memo.json"};
    list.push_back(storage);

    Biome maintenance;
    maintenance.id = 3;
    maintenance.folder = "maintenance";
    maintenance.prefix = "maint";
    // The metal role points at rust here, so handles, pipes, brackets and shelf frames built from
    // that role come out rusty, while work tops keep the common metal.
    maintenance.mat = {{"floor", "materials/maintenance/floor.json"},
                       {"wall", "materials/maintenance/wall.json"},
                       {"ceiling", "materials/maintenance/ceiling.json"},
                       {"trim", c + "hazard.json"},
                       {"body", c + "metal_dark.json"},
                       {"top", c + "metal.json"},
                       {"accent", c + "rust.json"},
                       {"metal", c + "rust.json"},
                       {"glass", c + "glass.json"},
                       {"screen", c + "screen.json"}};
    maintenance.lamp = LampStyle::Cage;
    maintenance.lampColor = {1.0f, 0.55f, 0.32f};
    maintenance.lampIntensity = 5.0f;
    maintenance.lampRange = 6.0f;
    maintenance.flicker = 0.5f;
    maintenance.wallPieces = {Piece::Machinery, Piece::PipeStack, Piece::Shelf, Piece::Lockers, Piece::Machinery};
    maintenance.cornerPieces = {Piece::Barrels, Piece::PipeStack, Piece::Crates};
    maintenance.islands = {Piece::Machinery};
    // The one biome that turns this on; elsewhere the field keeps its default of false.
    maintenance.ceilingPipes = true;
    maintenance.items = {"prefabs/items/toolbox.json",       "prefabs/items/canister.json",
                         "prefabs/items/can.json",           "prefabs/items/wrench.json",
                         "prefabs/items/document_memo.json", "prefabs/items/door_activator.json"};
    list.push_back(maintenance);

    Biome cold;
    cold.id = 4;
    cold.folder = "cold";
    cold.prefix = "cold";
    // Three roles are given a cold-store meaning: accent is the frozen meat that
    // Furnisher::meatRack hangs from its rail, glass is ice, and screen is the blue display in
    // place of the green one.
    cold.mat = {{"floor", "materials/cold/floor.json"},
                {"wall", "materials/cold/wall.json"},
                {"ceiling", "materials/cold/ceiling.json"},
                {"trim", c + "metal.json"},
                {"body", c + "paint_white.json"},
                {"top", c + "metal.json"},
                {"accent", c + "meat.json"},
                {"metal", c + "metal.json"},
                {"glass", c + "ice.json"},
                {"screen", c + "display_blue.json"}};
    cold.lamp = LampStyle::Strip;
    cold.lampColor = {0.66f, 0.82f, 1.0f};
    cold.lampIntensity = 6.0f;
    cold.flicker = 0.3f;
    cold.wallPieces = {Piece::ChestFreezer, Piece::UprightFreezer, Piece::MeatRack, Piece::Shelf, Piece::ChestFreezer};
    cold.cornerPieces = {Piece::UprightFreezer, Piece::Crates, Piece::Barrels};
    cold.islands = {Piece::ChestFreezer};
    cold.items = {"prefabs/items/frozen_pack.json", "prefabs/items/jar.json",
                  "prefabs/items/canister.json",    "prefabs/items/bottle.json",
                  "prefabs/items/frozen_pack.json", "prefabs/items/document_file.json"};
    list.push_back(cold);
    return list;
}

} // namespace

// The list is built on the first call and lives until the program ends, so references to a biome
// or to its strings stay valid between calls. Initialisation of a local static is thread-safe in
// C++.
const std::vector<Biome>& biomes() {
    static const std::vector<Biome> list = makeBiomes();
    return list;
}

// Looks a role up and returns a reference into the biome's own map, valid as long as the biome is.
// An unknown role stops the run with a message that names the folder and the role, for example
// "biome laboratories has no material for lamp", so a misspelt role does not end up as an empty
// path in a mesh.
const std::string& material(const Biome& b, const std::string& role) {
    auto it = b.mat.find(role);
    if (it == b.mat.end()) throw std::runtime_error("biome " + b.folder + " has no material for " + role);
    return it->second;
}

// Builds a new list on each call and returns it by value: first the fixed table, then one bulb
// material for each lamp colour. Paths must be unique, since each stands for one file under the
// asset folder.
std::vector<MaterialFile> materialFiles() {
    const Json white = color(1, 1, 1);
    // Several entries share one image and differ by tint: red paint, blue paint, frozen meat and
    // the frozen pack all colour the paint_white texture, so a change to that image shows in all
    // of them. A white tint leaves an image's colours as they are.
    std::vector<MaterialFile> out = {
        {"materials/offices/floor.json", surface("office carpet", "office_floor", white)},
        {"materials/offices/wall.json", surface("office wallpaper", "office_wall", white)},
        {"materials/offices/ceiling.json", surface("office ceiling", "office_ceiling", white)},
        {"materials/laboratories/floor.json", surface("lab floor", "lab_floor", white)},
        {"materials/laboratories/wall.json", surface("lab wall tiles", "lab_wall", white)},
        {"materials/laboratories/ceiling.json", surface("lab ceiling", "lab_ceiling", white)},
        {"materials/storage/floor.json", surface("storage concrete", "storage_floor", white, 0.5f)},
        {"materials/storage/wall.json", surface("storage corrugated", "storage_wall", white)},
        {"materials/storage/ceiling.json", surface("storage ceiling", "storage_ceiling", white, 0.5f)},
        {"materials/maintenance/floor.json", surface("maintenance plate", "maint_floor", white)},
        {"materials/maintenance/wall.json", surface("maintenance blocks", "maint_wall", white)},
        {"materials/maintenance/ceiling.json", surface("maintenance ceiling", "maint_ceiling", white)},
        {"materials/cold/floor.json", surface("cold floor", "cold_floor", white)},
        {"materials/cold/wall.json", surface("cold panels", "cold_wall", white, 0.5f)},
        {"materials/cold/ceiling.json", surface("cold ceiling", "cold_ceiling", white)},
        {"materials/common/wood.json", surface("wood", "wood", white)},
        {"materials/common/metal.json", surface("metal", "metal", white)},
        {"materials/common/metal_dark.json", surface("dark metal", "metal_dark", white)},
        {"materials/common/rust.json", surface("rusty metal", "rust", white)},
        {"materials/common/crate.json", surface("crate", "crate", white)},
        {"materials/common/cardboard.json", surface("cardboard", "cardboard", white)},
        {"materials/common/paper.json", surface("paper", "paper", white)},
        {"materials/common/hazard.json", surface("hazard stripes", "hazard", white, 2.0f)},
        {"materials/common/grating.json", surface("grating", "grating", white)},
        {"materials/common/rubber.json", surface("rubber", "rubber", white)},
        {"materials/common/paint_green.json", surface("green paint", "paint_green", white)},
        {"materials/common/paint_white.json", surface("white paint", "paint_white", white)},
        {"materials/common/paint_red.json", surface("red paint", "paint_white", color(0.75f, 0.12f, 0.1f))},
        {"materials/common/paint_blue.json", surface("blue paint", "paint_white", color(0.2f, 0.3f, 0.55f))},
        {"materials/common/meat.json", surface("frozen meat", "paint_white", color(0.5f, 0.16f, 0.14f))},
        {"materials/common/glass.json", plain("glass", color(0.55f, 0.7f, 0.68f))},
        {"materials/common/ice.json", plain("ice", color(0.78f, 0.88f, 0.95f))},
        {"materials/common/black.json", plain("shaft darkness", color(0.02f, 0.02f, 0.02f))},
        {"materials/common/screen.json", glowing("screen", color(1, 1, 1), color(0.25f, 0.8f, 0.4f), "screen")},
        {"materials/common/display_blue.json",
         glowing("blue display", color(0.1f, 0.2f, 0.3f), color(0.2f, 0.5f, 1.0f))},
        {"materials/common/led_red.json", glowing("red lamp", color(0.3f, 0.05f, 0.05f), color(1.0f, 0.1f, 0.05f))},
        {"materials/common/led_green.json", glowing("green lamp", color(0.05f, 0.3f, 0.05f), color(0.1f, 1.0f, 0.2f))},
        {"materials/common/led_amber.json", glowing("amber lamp", color(0.3f, 0.2f, 0.05f), color(1.0f, 0.6f, 0.1f))},
        // Highlighted by the use action: the glow is switched on while aimed at.
        {"materials/common/fusebox.json", surface("fuse box", "metal_dark", color(0.85f, 0.75f, 0.3f))},
        {"materials/common/button.json", plain("call button", color(0.8f, 0.15f, 0.1f))},
        {"materials/common/door_indicator.json", glowing("door light", color(0.2f, 0.2f, 0.2f), color(1, 1, 1))},
        {"materials/door/leaf.json", surface("door leaf", "metal_dark", color(0.75f, 0.78f, 0.8f))},
        {"materials/door/frame.json", surface("door frame", "metal", color(0.55f, 0.56f, 0.58f))},
        {"materials/items/fuse.json", plain("fuse", color(0.92f, 0.9f, 0.82f))},
        {"materials/items/fuse_cap.json", surface("fuse cap", "metal", color(0.8f, 0.65f, 0.3f))},
        {"materials/items/document.json", surface("document", "document", white)},
        {"materials/items/plastic_red.json", plain("red plastic", color(0.7f, 0.1f, 0.08f))},
        {"materials/items/plastic_white.json", plain("white plastic", color(0.9f, 0.9f, 0.88f))},
        {"materials/items/frozen.json", surface("frozen pack", "paint_white", color(0.85f, 0.9f, 1.0f))},
    };
    // Lamp bulbs: the lamps recognise their glowing bulb by the material's name.
    const struct {
        // Middle part of the path, so "cold" gives materials/cold/bulb.json. The "warning" entry
        // belongs to no biome and is an extra lamp colour.
        const char* folder;
        V3 glow;
    } bulbs[] = {{"offices", {1.0f, 0.93f, 0.78f}}, {"laboratories", {0.86f, 0.95f, 1.0f}},
                 {"storage", {1.0f, 0.78f, 0.5f}},  {"maintenance", {1.0f, 0.55f, 0.32f}},
                 {"cold", {0.66f, 0.82f, 1.0f}},    {"warning", {1.0f, 0.35f, 0.1f}}};
    for (const auto& b : bulbs) {
        // The material name is the same for all six bulbs and must stay so, as the lamps look for
        // it; the path alone tells them apart. The glow is the lamp colour times 1.6, which lifts
        // it above 1 for a brighter look: offices get 1.6, 1.488 and 1.248 from 1.0, 0.93 and
        // 0.78.
        out.push_back(
            {std::string("materials/") + b.folder + "/bulb.json",
             glowing("white light", color(1, 1, 1), color(b.glow.x * 1.6f, b.glow.y * 1.6f, b.glow.z * 1.6f))});
    }
    return out;
}

} // namespace roomgen
