#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace deeper {

class storageItemsGenerator;

// The behaviour at the root of every room template and of every placed room: what
// kind of room it is (type by exits, biome, weight in its catalogue), its storages
// and the spots where the player or a monster may appear.
//
// Types by the template's exits: the table in level/RoomExits.h.
class OneBlockRoom : public Behaviour {
public:
    OneBlockRoom() = default;

    const char* typeName() const override { return "OneBlockRoom"; }
    void visitFields(FieldVisitor& v) override;

    // Fills every storage, in order.
    void Init();
    // Puts one copy of obj into a storage that has a free spot of idOfItem, trying
    // the storages in random order; false when none has one.
    bool GenObject(const SceneObject& obj, int32_t idOfItem);
    // A copy of entityObj at one of the spawn positions (or the room's position
    // without any); it is not put under the room.
    SceneObject& spawn(const SceneObject& entityObj, uint8_t entityType = 0);
    // The places and then the spawn position objects: one spawn position each.
    size_t spawnCount() const { return spawnPlaces.size() + spawnPositions.size(); }
    // Where spawn position i stands in the world now.
    Vec3 spawnPosition(size_t i) const;
    // Lists every storage under the room (a tool for authoring templates).
    void findAllStorages();

    // The exits of a room type in the template's own directions; empty for an
    // unknown type.
    static std::vector<int32_t> exitsOfType(int32_t type);

    // Scene data.
    std::vector<Ref<storageItemsGenerator>> storages;
    int32_t type = 0;
    int32_t biomID = 0;  // 0-based; a cell of biome b uses b - 1
    float chance = 1.0f; // weight among the templates of the same type and biome
    // Spawn positions that are only a place in the room's frame, numbered first:
    // the room tool writes these, and an object is an object in every copy.
    std::vector<Vec3> spawnPlaces;
    std::vector<Ref<Transform>> spawnPositions;      // numbered after the places
    std::vector<Ref<Transform>> controllerPositions; // authoring data only
};

} // namespace deeper
