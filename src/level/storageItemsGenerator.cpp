#include "level/storageItemsGenerator.h"

#include "level/LevelItem.h"
#include "level/mapGenerator.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace deeper {
namespace {

// The turns of a level's items repeat: a few dozen item templates, on storages
// that stand in quarter turns, each item turned by one of a few yaws. Both
// conversions between angles and rotations are pure functions, so a value met
// before is taken from a small table instead of being worked out again; the
// table compares bits, so what it gives is exactly what the function gives.
template <class Key, class Value>
class KnownValues {
public:
    template <class Convert>
    Value get(const Key& key, Convert convert) {
        Words words{};
        std::memcpy(words.data(), &key, sizeof(Key));
        Entry& e = entries_[slot(words)];
        if (!e.set || e.words != words) e = Entry{words, convert(key), true};
        return e.value;
    }

private:
    static constexpr size_t kWords = (sizeof(Key) + 3) / 4;
    using Words = std::array<uint32_t, kWords>;
    struct Entry {
        Words words{};
        Value value{};
        bool set = false;
    };
    static size_t slot(const Words& words) {
        static constexpr uint32_t kMix[] = {0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu};
        static_assert(kWords <= std::size(kMix));
        uint32_t h = 0;
        for (size_t i = 0; i < kWords; ++i) h += words[i] * kMix[i];
        return h >> 24; // the top bits mix all the words
    }
    static constexpr size_t kSize = 256;
    std::array<Entry, kSize> entries_{};
};

Vec3 knownEulerDegrees(const Quat& rotation) {
    static KnownValues<Quat, Vec3> known;
    return known.get(rotation, [](const Quat& q) { return toEulerDegrees(q); });
}

Quat knownRotation(Vec3 degrees) {
    static KnownValues<Vec3, Quat> known;
    return known.get(degrees, [](Vec3 d) { return eulerDegrees(d); });
}

} // namespace

void storageItemsGenerator::visitFields(FieldVisitor& v) {
    field(v, "randomRotation", randomRotation);
    field(v, "items", items);
    field(v, "spawnPoints", spawnPoints);
    field(v, "spotPositions", spotPositions);
    field(v, "spawnIds", spawnIds);
}

std::string storageItemsGenerator::describe() const {
    if (!attached()) return "a storage";
    const SceneObject* room = &object();
    while (room->parent()) room = room->parent();
    return "storage \"" + object().name + "\" of \"" + room->name + "\"";
}

// The generator of the scene object "Map"; none without one (a room shown on its
// own), and the items then simply have no generator to report to.
Ref<mapGenerator> storageItemsGenerator::findGenerator(const Scene& scene) {
    SceneObject* map = scene.find("Map");
    return map ? Ref<mapGenerator>(map->getComponent<mapGenerator>()) : Ref<mapGenerator>();
}

void storageItemsGenerator::Init() { Init(findGenerator(scene())); }

void storageItemsGenerator::Init(Ref<mapGenerator> generator) {
    positions.clear();
    posIds.clear();
    const size_t spots = spotCount();
    if (spots != spawnIds.size()) {
        Log::error("problem with spawnpoints in storage");
        return;
    }
    // An unset spot is an error however the draws fall.
    for (const Ref<Transform>& point : spawnPoints) (void)*point;
    gen = std::move(generator);

    // A level fills a few thousand storages: each list is made at its final size.
    posIds.reserve(spots);
    positions.reserve(spots);
    for (size_t i = 0; i < spots; ++i) {
        const int32_t id = spawnIds[i];
        auto it = std::find(posIds.begin(), posIds.end(), id);
        if (it == posIds.end()) {
            posIds.push_back(id);
            const auto rest = spawnIds.begin() + static_cast<std::ptrdiff_t>(i);
            positions.emplace_back().reserve(static_cast<size_t>(std::count(rest, spawnIds.end(), id)));
            it = posIds.end() - 1;
        }
        positions[static_cast<size_t>(it - posIds.begin())].push_back(i);
    }
    fill();
}

void storageItemsGenerator::fill() {
    const size_t spots = spotCount();
    // The storage's own turn, worked out once for all its items.
    const Quat turn = transform().rotation();
    const float yaw = knownEulerDegrees(turn).y;
    const Quat unturn = glm::inverse(turn);
    for (size_t i = 0; i < spots; ++i) {
        if (Random::Range(0, 3) == 0) continue; // one spot in three stays free
        const int pick = Random::Range(0, static_cast<int>(items.size()));
        const Prefab* item = items.empty() ? nullptr : items[static_cast<size_t>(pick)].get();
        if (!item) throw IndexError(describe() + " has a spawn point but no item to put there");
        place(item->root(), spotPlace(i), yaw, unturn);
        const size_t list = static_cast<size_t>(std::find(posIds.begin(), posIds.end(), spawnIds[i]) - posIds.begin());
        auto& free = positions[list];
        free.erase(std::find(free.begin(), free.end(), i));
    }
}

bool storageItemsGenerator::GenObject(const SceneObject& obj, int32_t GenId) {
    auto it = std::find(posIds.begin(), posIds.end(), GenId);
    if (it == posIds.end()) return false;
    auto& free = positions[static_cast<size_t>(it - posIds.begin())];
    if (free.empty()) return false;
    const size_t j = static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())));
    const Quat turn = transform().rotation();
    place(obj, spotPlace(free[j]), knownEulerDegrees(turn).y, glm::inverse(turn));
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(j));
    return true;
}

// A result of 0 means the id exists but its spots are all taken.
int storageItemsGenerator::freeCount(int32_t id) const {
    auto it = std::find(posIds.begin(), posIds.end(), id);
    if (it == posIds.end()) return -1;
    return static_cast<int>(positions[static_cast<size_t>(it - posIds.begin())].size());
}

// A plain place is where a spot object standing on the storage at that local
// position would be: the same walk up the same parents.
Vec3 storageItemsGenerator::spotPosition(size_t i) const {
    if (i < spawnPoints.size()) return spawnPoints[i]->position();
    const size_t plain = i - spawnPoints.size();
    if (plain >= spotPositions.size()) {
        throw IndexError(describe() + " has no spot " + std::to_string(i));
    }
    return transform().transformPoint(spotPositions[plain]);
}

storageItemsGenerator::SpotPlace storageItemsGenerator::spotPlace(size_t i) const {
    const Vec3 local = transform().inverseTransformPoint(spotPosition(i));
    return {local, transform().transformPoint(local)};
}

namespace {

// The order of getComponentsInChildren, into a list kept for the next item.
void collectLevelItems(const SceneObject& o, std::vector<LevelItem*>& out) {
    o.getComponents<LevelItem>(out);
    for (const Transform* child : o.transform().children()) collectLevelItems(child->object(), out);
}

} // namespace

void storageItemsGenerator::place(const SceneObject& original, const SpotPlace& at, float storageYaw,
                                  const Quat& unturn) {
    const float yaw =
        randomRotation ? static_cast<float>(Random::Range(0, 360)) : static_cast<float>(Random::Range(0, 2)) * 180.0f;
    // Built under the storage so that the item shows and hides with its room.
    // The copy is named "<name>(Clone)", which other code knows it by (a fitted
    // fuse is "fuze(Clone)").
    SceneObject& copy = Instantiate(original, scene(), &transform());
    const Vec3 own = knownEulerDegrees(original.transform().localRotation());
    const Quat world = knownRotation(Vec3{own.x, storageYaw + own.y + yaw, own.z});
    // The pose is what putting the copy at the spot's world position, turning it
    // and raising it by each part's resting height would leave, one world value
    // at a time: the same operations on the storage's frame, set once.
    static thread_local std::vector<LevelItem*> parts;
    parts.clear();
    collectLevelItems(copy, parts);
    Vec3 local = at.local;
    Vec3 seen = at.world;
    for (size_t k = 0; k < parts.size(); ++k) {
        parts[k]->putInLevel(gen.get());
        if (k > 0) seen = transform().transformPoint(local);
        local = transform().inverseTransformPoint(seen + Vec3{0.0f, parts[k]->restingHeight(), 0.0f});
    }
    copy.transform().setLocalPose(local, unturn * world, copy.transform().localScale());
}

} // namespace deeper
