/*
 * Files the listed room prefabs into tables by type and biome, and picks rooms from them by
 * weight. Waking runs Initialize, which checks every prefab, stores those that pass and sums their
 * weights per slot. The draw methods read only these tables, so they need Initialize to have run,
 * and a later change to the list has no effect until it runs again.
 */
#include "level/RoomsLIb.h"

#include "level/OneBlockRoom.h"
#include "level/RoomTemplateCheck.h"
#include "level/storageItemsGenerator.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/data/Instantiate.h"
#include "platform/math/Random.h"

#include <string>

namespace deeper {

void RoomsLIb::visitFields(FieldVisitor& v) {
    field(v, "typesCount", typesCount);
    field(v, "biomsCount", biomsCount);
    field(v, "rooms", rooms);
}

void RoomsLIb::awake() { Initialize(); }

// Both tables are rebuilt from nothing, so a second call does not add the weights twice. A
// negative count becomes 0 and leaves no slots. A prefab listed twice is filed twice and so gets
// double weight.
void RoomsLIb::Initialize() {
    const size_t types = static_cast<size_t>(std::max(typesCount, 0));
    const size_t bioms = static_cast<size_t>(std::max(biomsCount, 0));
    roomsSorted.assign(types, std::vector<std::vector<const OneBlockRoom*>>(bioms));
    roomsMaxChances.assign(types, std::vector<float>(bioms, 0.0f));
    refusedCount = 0;
    for (size_t i = 0; i < rooms.size(); ++i) {
        const Prefab* prefab = rooms[i].get();
        if (!prefab) {
            Log::error("room catalogue \"" + (attached() ? object().name : std::string("?")) + "\": entry " +
                       std::to_string(i) + " names no room template; left out");
            ++refusedCount;
            continue;
        }
        const SceneObject& root = prefab->root();
        std::vector<std::string> problems = checkRoomTemplate(root, typesCount, biomsCount);
        if (!problems.empty()) {
            for (const std::string& problem : problems) Log::error(problem);
            const std::string file = prefab->path().empty() ? "" : " (" + prefab->path() + ")";
            Log::error("room template \"" + root.name + "\"" + file + " left out of the catalogue");
            ++refusedCount;
            continue;
        }
        // The pointer and both indexes are used unchecked from here on: this relies on
        // checkRoomTemplate reporting a missing OneBlockRoom and a type or biome outside the
        // counts.
        const OneBlockRoom* room = root.getComponent<OneBlockRoom>();
        const auto t = static_cast<size_t>(room->type);
        const auto b = static_cast<size_t>(room->biomID);
        roomsSorted[t][b].push_back(room);
        roomsMaxChances[t][b] += room->chance;
        prepareCopyPlans(*room);
    }
}

// The room and the loose items its storages may hold are copied by the thousand
// when a level is placed: their plans are read while the catalogue loads.
void RoomsLIb::prepareCopyPlans(const OneBlockRoom& room) {
    prepareCopyPlan(room.object());
    for (const Ref<storageItemsGenerator>& storage : room.storages) {
        if (!storage) continue;
        for (const AssetRef<Prefab>& item : storage->items) {
            if (const Prefab* prefab = item.get()) prepareCopyPlan(prefab->root());
        }
    }
}

// The order of the tests matters: the last one indexes roomsSorted by type, so type must have
// passed its own range test first.
void RoomsLIb::checkSlot(int32_t type, int32_t biom) const {
    if (type < 0 || static_cast<size_t>(type) >= roomsSorted.size() || biom < 0 ||
        static_cast<size_t>(biom) >= roomsSorted[static_cast<size_t>(type)].size()) {
        throw IndexError("room catalogue has no slot for type " + std::to_string(type) + ", biome " +
                         std::to_string(biom));
    }
}

const SceneObject* RoomsLIb::GetRandomRoom(int32_t type, int32_t biom) {
    checkSlot(type, biom);
    const float r = Random::Range(0.0f, roomsMaxChances[static_cast<size_t>(type)][static_cast<size_t>(biom)]);
    return roomAtDraw(type, biom, r);
}

// Returns the first room whose running sum reaches r. With weights 2, 1 and 1 the sums are 2, 3
// and 4, so r = 2.5 gives the second room, while r = 2 still gives the first. The sums add up in
// the order Initialize used, so the last one matches the stored total.
const SceneObject* RoomsLIb::roomAtDraw(int32_t type, int32_t biom, float r) const {
    checkSlot(type, biom);
    float sum = 0.0f;
    for (const OneBlockRoom* room : roomsSorted[static_cast<size_t>(type)][static_cast<size_t>(biom)]) {
        sum += room->chance;
        if (sum >= r) return &room->object();
    }
    // Reached when the slot is empty or r lies above its total.
    return nullptr;
}

} // namespace deeper
