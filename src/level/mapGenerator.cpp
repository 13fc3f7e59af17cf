#include "level/mapGenerator.h"

#include "level/AutomaticDoorScr.h"
#include "level/RoomsLIb.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/render/Material.h"

#include <algorithm>

namespace deeper {

int mapGenerator::difficulty = 0;
Ref<mapGenerator> mapGenerator::generator;
int mapGenerator::collectiblesOnLevel = 0;
RandomState mapGenerator::prevSeed;
bool mapGenerator::sameLevel = false;

// ---- cell ------------------------------------------------------------------

void LevelLayout::cell::placeDoor(cell& connectionTo, const SceneObject& doorTemplate, float cellsize) {
    SceneObject& copy = Instantiate(doorTemplate, doorTemplate.scene());
    auto* doorScr = copy.getComponent<AutomaticDoorScr>();
    if (!doorScr) {
        copy.scene().destroy(copy);
        throw DataError("the door template \"" + doorTemplate.name + "\" has no AutomaticDoorScr");
    }
    // The door template stands with its own z axis up, so this turns it about
    // the vertical to face a corridor along x.
    if (connectionTo.X != X) copy.transform().rotate(Vec3{0.0f, 0.0f, 90.0f});
    copy.transform().setPosition(Vec3{static_cast<float>(connectionTo.X + X) * 0.5f * cellsize, 0.0f,
                                      static_cast<float>(connectionTo.Y + Y) * 0.5f * cellsize});
    doors.emplace_back(doorScr);
    connectionTo.doors.emplace_back(doorScr);
    doorScr->firstX = X;
    doorScr->firstY = Y;
    doorScr->secondX = connectionTo.X;
    doorScr->secondY = connectionTo.Y;
}

void LevelLayout::cell::Delete() {
    if (SceneObject* room = connectedRoom.get()) room->scene().destroy(*room);
}

// ---- the behaviour ---------------------------------------------------------

mapGenerator::~mapGenerator() = default;

void mapGenerator::visitFields(FieldVisitor& v) {
    field(v, "transitionMinFreeSpace", transitionMinFreeSpace);
    field(v, "monster", monster);
    field(v, "door", door);
    field(v, "player", player);
    field(v, "roomLib", roomLib);
    field(v, "gateRoomsLib", gateRoomsLib);
    field(v, "elevatorsLib", elevatorsLib);
    field(v, "miniMap", miniMap);
    field(v, "mapSize", mapSize);
    field(v, "cellSize", cellSize);
    field(v, "perlinCoef", perlinCoef);
    field(v, "biomes", biomes);
    field(v, "border", border);
    field(v, "otstup", otstup);
    field(v, "dobavka", dobavka);
    field(v, "minL", minL);
    field(v, "maxL", maxL);
    field(v, "GenNewMap", GenNewMap);
}

void mapGenerator::start() { generator = this; }

void mapGenerator::update() {
    if (GenNewMap) {
        if (sameLevel) {
            Random::setState(prevSeed);
            sameLevel = false;
        }
        prevSeed = Random::state();
        // A failed generation is tried again next frame from that frame's random
        // state; a level that keeps failing must not retry silently for ever.
        try {
            GenMap();
        } catch (const LevelDataError& e) {
            // Broken level data fails the same way on every try: one clear line,
            // and no level rather than frames of retries.
            GenNewMap = false;
            failedGenerations_ = 0;
            generationFailed_ = true;
            Log::error(std::string("the level cannot be built: ") + e.what());
            return;
        } catch (...) {
            if (++failedGenerations_ >= kMaxFailedGenerations) {
                GenNewMap = false;
                failedGenerations_ = 0;
                generationFailed_ = true;
                Log::error("level generation failed " + std::to_string(kMaxFailedGenerations) +
                           " times in a row; the generator stops retrying until GenNewMap is set again");
            }
            throw;
        }
        failedGenerations_ = 0;
        generationFailed_ = false;
        GenNewMap = false;
    }
    trackPlayer();
}

void mapGenerator::checkCatalogues() const {
    const std::pair<const char*, const Ref<RoomsLIb>*> catalogues[] = {
        {"roomLib", &roomLib}, {"gateRoomsLib", &gateRoomsLib}, {"elevatorsLib", &elevatorsLib}};
    for (const auto& [field, lib] : catalogues) {
        if (!*lib) throw LevelDataError("mapGenerator." + std::string(field) + " names no room catalogue");
        if ((*lib)->rooms.empty()) {
            throw LevelDataError("room catalogue \"" + (*lib)->object().name + "\" (mapGenerator." + field +
                                 ") holds no rooms");
        }
    }
}

void mapGenerator::GenMap() {
    // Every copy a level makes is of a template (rooms, items, doors, the player,
    // the monsters) that nothing changes while the level is made, so each
    // template's fields are read once.
    CopyPlanScope plans;
    checkCatalogues();
    GenLayout();
    PopulateMap();
}

// ---- layout ----------------------------------------------------------------

LayoutSettings mapGenerator::layoutSettings() const {
    LayoutSettings s;
    s.level = difficulty;
    s.monsterTemplates = static_cast<int>(monster.size());
    s.transitionMinFreeSpace = transitionMinFreeSpace;
    s.perlinCoef = perlinCoef;
    s.biomes = biomes;
    s.border = border;
    s.otstup = otstup;
    s.dobavka = dobavka;
    s.minL = minL;
    s.maxL = maxL;
    return s;
}

void mapGenerator::GenLayout() {
    deleteOldLevel();
    static_cast<LevelLayout&>(*this) = layOutLevel(layoutSettings(), Random::source());
    takeMonsterPicks();
    placeDoors();
}

void mapGenerator::pickSizeAndMonsters() {
    LevelLayout::pickSizeAndMonsters(layoutSettings(), Random::source());
    takeMonsterPicks();
}

void mapGenerator::layoutFromHeights() {
    LevelLayout::layoutFromHeights(layoutSettings(), Random::source());
    placeDoors();
}

void mapGenerator::takeMonsterPicks() {
    // Each pick indexes the previous list, so a second generation in the same
    // scene picks among the first one's picks.
    const std::vector<Ref<SceneObject>> previous = monster;
    monster.clear();
    for (int pick : monsterPicks) monster.push_back(templateFor(previous[static_cast<size_t>(pick)]));
}

void mapGenerator::placeDoors() {
    const SceneObject* doorTemplate = door.get();
    if (!doorTemplate) return;
    for (const auto& [from, to] : corridors) from->placeDoor(*to, *doorTemplate, cellSize);
}

void mapGenerator::deleteOldLevel() {
    const size_t n = space.size();
    for (size_t y = 0; y < n; ++y) {
        for (size_t x = 0; x < n; ++x) {
            cell& c = *space[x][y];
            c.Delete();
            // The doors of an abandoned layout go with it; a door sits in two
            // cells' lists and destroy ignores the second request.
            for (const Ref<AutomaticDoorScr>& d : c.doors) {
                if (AutomaticDoorScr* scr = d.get()) scr->scene().destroy(scr->object());
            }
        }
    }
    // The player and the monsters stand outside the rooms; their templates stay
    // listed for the next generation.
    for (const Spawned& s : spawned_) {
        if (SceneObject* copy = s.copy.get()) copy->scene().destroy(*copy);
    }
    roomsField.clear();
    static_cast<LevelLayout&>(*this) = LevelLayout{};
}

IVec2 mapGenerator::positionToCell(Vec3 worldPosition) const {
    const Vec3 origin = attached() ? transform().position() : Vec3{0.0f};
    // The casts truncate toward zero, so up to 1.5 cells below the first centre
    // still lands on index 0.
    // NOLINTBEGIN(bugprone-incorrect-roundings): the truncation is the rule, not a rounding
    return IVec2{static_cast<int>((worldPosition.x - origin.x) / cellSize + 0.5f),
                 static_cast<int>((worldPosition.z - origin.z) / cellSize + 0.5f)};
    // NOLINTEND(bugprone-incorrect-roundings)
}

} // namespace deeper
