#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Prefab.h"

#include <cstdint>
#include <vector>

namespace deeper {

class mapGenerator;

// A piece of furniture with spots where items may lie. When its room is placed it
// fills about two spots in three with random loose items; later the generator asks
// it for specific items (fuses) by spot id. A spot taken once stays taken.
class storageItemsGenerator : public Behaviour {
public:
    storageItemsGenerator() = default;

    const char* typeName() const override { return "storageItemsGenerator"; }
    void visitFields(FieldVisitor& v) override;

    // Builds the lists of free spots and places the loose items.
    void Init();
    // The same with the generator already found: a room asks for it once for all
    // its storages.
    void Init(Ref<mapGenerator> generator);
    // Places a copy of obj on a free spot of id GenId; false when there is none.
    bool GenObject(const SceneObject& obj, int32_t GenId);

    // The free spots of one id; -1 when the storage has no spot of that id.
    int freeCount(int32_t id) const;
    // The generator a storage of this scene reports its items to.
    static Ref<mapGenerator> findGenerator(const Scene& scene);
    // Spots are numbered the objects' first, then the plain places.
    size_t spotCount() const { return spawnPoints.size() + spotPositions.size(); }
    // Where spot i lies in the world.
    Vec3 spotPosition(size_t i) const;

    // Scene data.
    bool randomRotation = false; // any yaw, or only the storage's own yaw or its reverse
    std::vector<AssetRef<Prefab>> items;
    std::vector<Ref<Transform>> spawnPoints; // spots that are objects of their own
    // Spots that are only a place in the storage's own frame. The room tool writes
    // these: a level has thousands of spots, and an object for each one is an
    // object to copy, wake and hide with every room.
    std::vector<Vec3> spotPositions;
    std::vector<int32_t> spawnIds; // the id of each spot

    // Built by Init.
    Ref<mapGenerator> gen;
    std::vector<std::vector<size_t>> positions; // free spots by number, one list per id
    std::vector<int32_t> posIds;                // the id of each list, in order of first appearance

private:
    // A spot's place in the storage's frame, and that place seen from the world
    // again: what setting a copy's world position there and reading it back give.
    struct SpotPlace {
        Vec3 local;
        Vec3 world;
    };
    SpotPlace spotPlace(size_t i) const;
    void fill();
    void place(const SceneObject& original, const SpotPlace& at, float storageYaw, const Quat& unturn);
    std::string describe() const;
};

} // namespace deeper
