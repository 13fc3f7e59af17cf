/*
 * Runs a placed room's storages and spawn spots. Init readies the storages with the level's
 * generator, after which GenObject can offer them an object in random order until one accepts it.
 * spawn picks a random index below spawnCount and has spawnPosition turn it into a world position,
 * so both must number the spots alike: places first, then objects.
 */
#include "level/OneBlockRoom.h"

#include "level/RoomExits.h"
#include "level/mapGenerator.h"
#include "level/storageItemsGenerator.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/math/Random.h"

namespace deeper {

void OneBlockRoom::visitFields(FieldVisitor& v) {
    field(v, "storages", storages);
    field(v, "type", type);
    field(v, "biomID", biomID);
    field(v, "chance", chance);
    field(v, "spawnPlaces", spawnPlaces);
    field(v, "spawnPositions", spawnPositions);
    field(v, "controllerPositions", controllerPositions);
}

std::vector<int32_t> OneBlockRoom::exitsOfType(int32_t type) { return exitsOfRoomType(type); }

void OneBlockRoom::Init() {
    // A room without storages skips the generator lookup altogether.
    if (storages.empty()) return;
    // Every storage of the room reports to the same generator: it is found once.
    const Ref<mapGenerator> generator = storageItemsGenerator::findGenerator(scene());
    for (const auto& storage : storages) storage->Init(generator);
}

bool OneBlockRoom::GenObject(const SceneObject& obj, int32_t idOfItem) {
    if (storages.empty()) return false;
    std::vector<storageItemsGenerator*> left;
    left.reserve(storages.size());
    for (const auto& storage : storages) left.push_back(&*storage);
    while (!left.empty()) {
        const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(left.size())));
        if (left[k]->GenObject(obj, idOfItem)) return true;
        // A storage that refused is dropped, so each is tried at most once and the loop ends after
        // at most storages.size() tries.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return false;
}

SceneObject& OneBlockRoom::spawn(const SceneObject& entityObj, uint8_t /*entityType*/) {
    Vec3 where = transform().position();
    if (spawnCount() != 0) {
        const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(spawnCount())));
        where = spawnPosition(k);
    }
    // The copy takes the entity's own local rotation, so a turned room moves the spot but does not
    // turn what appears there.
    return Instantiate(entityObj, scene(), where, entityObj.transform().localRotation());
}

// A place is where a spawn object standing on the room's root at that local
// position would be: the same walk up the same parents.
Vec3 OneBlockRoom::spawnPosition(size_t i) const {
    if (i < spawnPlaces.size()) return transform().transformPoint(spawnPlaces[i]);
    // With 2 places and 3 objects, i = 3 gives object 1, while i = 5 gives object 3 and raises the
    // error.
    const size_t object = i - spawnPlaces.size();
    if (object >= spawnPositions.size()) {
        throw IndexError("room \"" + this->object().name + "\" has no spawn position " + std::to_string(i));
    }
    return spawnPositions[object]->position();
}

void OneBlockRoom::findAllStorages() {
    // Cleared first, so that running it again does not list a storage twice.
    storages.clear();
    for (storageItemsGenerator* storage : getComponentsInChildren<storageItemsGenerator>(true)) {
        storages.emplace_back(storage);
    }
}

} // namespace deeper
