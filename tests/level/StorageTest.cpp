/*
 * Fills storages and rooms from seeded draws and checks which spots get an item, how it is turned
 * and where it stands, in part to the last bit. makeShelf sets up a storage, Init sorts its spots
 * by id and fills some by chance, GenObject then puts a given item on a free spot of an id, and
 * itemsOn reads the outcome from the storage's children. Random's state is global, so a test seeds
 * it just before the step it checks and compares the state afterwards to see that two ways took
 * the same draws. Several tests fill the same layout once with spot objects and once with plain
 * places and expect no difference.
 */
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/OneBlockRoom.h"
#include "level/storageItemsGenerator.h"
#include "objects/throwable.h"
#include "platform/core/Log.h"
#include "platform/data/Instantiate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace deeper {
namespace {

using leveltest::LevelScene;
using leveltest::RoomKit;

// A shelf on the level scene with spots of the given ids, one unit apart along x.
// Spots from firstPlain on are places in the shelf's frame rather than objects, as
// the room tool writes them.
storageItemsGenerator& makeShelf(LevelScene& level, const std::vector<int32_t>& ids, float yaw = 0.0f,
                                 size_t firstPlain = SIZE_MAX) {
    SceneObject& shelf = level.scene.create("Shelf");
    shelf.transform().setEulerAngles(Vec3{0.0f, yaw, 0.0f});
    auto& storage = shelf.addComponent<storageItemsGenerator>();
    for (size_t i = 0; i < ids.size(); ++i) {
        const Vec3 at{static_cast<float>(i), 1.0f, 0.0f};
        // With the default SIZE_MAX no index gets here and every spot is an object. Otherwise the
        // objects come first and the plain places follow, which is also how the storage numbers
        // them.
        if (i >= firstPlain) {
            storage.spotPositions.push_back(at);
            continue;
        }
        // The spot is a child of the shelf, so its local position is in the same frame as an entry
        // of spotPositions.
        SceneObject& spot = level.scene.create("Spot " + std::to_string(i), &shelf);
        spot.transform().setLocalPosition(at);
        storage.spawnPoints.emplace_back(&spot.transform());
    }
    // One id per spot, objects and plain places together; Init refuses the storage when the counts
    // differ.
    storage.spawnIds = ids;
    storage.items.emplace_back(RoomKit::get().looseItem);
    return storage;
}

// Spot objects are children of the storage as well, so only children with a throwable count as
// items. The order is that of the children, which lets two fillings be compared item by item.
std::vector<SceneObject*> itemsOn(const storageItemsGenerator& storage) {
    std::vector<SceneObject*> out;
    for (Transform* child : storage.transform().children()) {
        if (child->object().getComponent<throwable>()) out.push_back(&child->object());
    }
    return out;
}

TEST(Storage, SortsSpotsByIdAndFillsAboutTwoInThree) {
    int placed = 0;
    int spots = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        LevelScene level;
        auto& storage = makeShelf(level, {1, 0, 1, 2, 2});
        Random::initState(seed);
        storage.Init();
        // The ids 1, 0, 1, 2, 2 make three groups: spots 0 and 2 for id 1, spot 1 for id 0, spots
        // 3 and 4 for id 2.
        ASSERT_EQ(storage.posIds, (std::vector<int32_t>{1, 0, 2})) << "in order of first appearance";
        // The shelf does not stand under the generator, so Init has to find it in the scene by
        // itself.
        EXPECT_EQ(storage.gen.get(), level.gen);
        // Every spot is either free or holds one item.
        const auto items = itemsOn(storage);
        EXPECT_EQ(storage.freeCount(1) + storage.freeCount(0) + storage.freeCount(2) + static_cast<int>(items.size()),
                  5);
        for (SceneObject* item : items) {
            EXPECT_EQ(item->name, "crate(Clone)");
            EXPECT_EQ(item->getComponent<throwable>()->mapGen.get(), level.gen);
            // The spot is at height 1 and the crate adds 0.25.
            EXPECT_NEAR(item->transform().position().y, 1.25f, 1e-4f) << "raised by the item's height";
        }
        placed += static_cast<int>(items.size());
        spots += 5;
    }
    const double share = static_cast<double>(placed) / spots;
    // 60 seeds with 5 spots make 300, so the share must lie between 165 and 234 items. At a chance
    // of two in three for each spot that is about four deviations on either side of 200.
    EXPECT_GT(share, 0.55);
    EXPECT_LT(share, 0.78);
}

TEST(Storage, GivesSpecificItemsOnlyToFreeSpotsOfTheirId) {
    // Find a seed that leaves the one id-0 spot free.
    for (uint32_t seed = 1;; ++seed) {
        // The loop has no end of its own; this stops it if Init fills the id-0 spot under each of
        // the first 99 seeds.
        ASSERT_LT(seed, 100u);
        LevelScene level;
        auto& storage = makeShelf(level, {1, 0, 1});
        Random::initState(seed);
        storage.Init();
        // The spot was taken by a loose item, so the next seed starts over with a new scene.
        if (storage.freeCount(0) != 1) continue;
        const SceneObject& fuse = RoomKit::get().fuse->root();
        ASSERT_TRUE(storage.GenObject(fuse, 0));
        EXPECT_EQ(storage.freeCount(0), 0);
        SceneObject* fitted = nullptr;
        for (SceneObject* item : itemsOn(storage)) {
            if (item->name == "fuze(Clone)") fitted = item;
        }
        ASSERT_NE(fitted, nullptr) << "the copy is known by its name";
        // The ids were 1, 0, 1, so the id-0 spot has index 1 and stands at x = 1.
        EXPECT_NEAR(fitted->transform().position().x, 1.0f, 1e-4f) << "the id-0 spot";
        EXPECT_FALSE(storage.GenObject(fuse, 0)) << "the spot stays taken";
        // An unknown id gives the same false as a full one; it is not an error.
        EXPECT_FALSE(storage.GenObject(fuse, 7)) << "an id the storage does not have";
        break;
    }
}

TEST(Storage, MismatchedSpotsAndIdsLeaveItEmpty) {
    // Once with two spot objects and once with one object and one plain place: both kinds have to
    // be counted together against the three ids.
    for (const size_t firstPlain : {SIZE_MAX, size_t{1}}) {
        LevelScene level;
        auto& storage = makeShelf(level, {0, 0}, 0.0f, firstPlain);
        storage.spawnIds.push_back(0);
        LogCapture log;
        const RandomState before = Random::state();
        storage.Init();
        EXPECT_TRUE(log.contains("problem with spawnpoints in storage"));
        // A refused storage takes no draws, so what is generated after it stays the same.
        EXPECT_EQ(Random::state(), before) << "no draws";
        EXPECT_TRUE(itemsOn(storage).empty());
        EXPECT_FALSE(storage.GenObject(RoomKit::get().fuse->root(), 0));
    }
}

// Every bit of an item's place and turn, its name, and the draws it took.
struct Placed {
    std::vector<std::string> names;
    // Three words of local position and four of local rotation as raw bits, so that a difference
    // in the last place shows.
    std::vector<std::array<uint32_t, 7>> poses;
    RandomState after;
};

// The seed picks the set-up as well as the draws: the room is turned by seed % 4 quarter turns,
// and even seeds use random rotation. Seed 6, for example, gives 180 degrees with random rotation,
// while the turns by 90 and 270 degrees fall to odd seeds without it.
Placed fillShelfInTurnedRoom(uint32_t seed, size_t firstPlain) {
    LevelScene level;
    SceneObject& room = level.scene.create("Room", &level.gen->object());
    room.transform().setLocalPosition(Vec3{24.0f, 0.0f, 48.0f});
    room.transform().setLocalEulerAngles(Vec3{0.0f, 90.0f * static_cast<float>(seed % 4), 0.0f});
    auto& storage = makeShelf(level, {0, 1, 0, 0, 1, 0}, 0.0f, firstPlain);
    storage.transform().setParent(&room.transform(), false);
    // Set after the shelf is put under the room, so that place and turn are read in the room's
    // frame; they replace what makeShelf gave.
    storage.transform().setLocalPosition(Vec3{-4.35f, 0.0f, 2.2f});
    storage.transform().setLocalEulerAngles(Vec3{0.0f, 270.0f, 0.0f});
    storage.randomRotation = seed % 2 == 0;
    Random::initState(seed);
    storage.Init();
    // The result is not checked, since Init may have taken both id-1 spots. Whatever happens has
    // to be the same for objects and plain places.
    storage.GenObject(RoomKit::get().fuse->root(), RoomKit::kFuseId);
    Placed out;
    // Each item rests where a fresh object would, put at its spot's world position
    // and raised by its height one world value at a time, to the bit.
    SceneObject& probe = level.scene.create("Probe", &storage.object());
    for (const SceneObject* item : itemsOn(storage)) {
        bool onASpot = false;
        // An item does not tell which spot it took, so each spot is tried until one matches.
        for (size_t i = 0; i < storage.spotCount() && !onASpot; ++i) {
            probe.transform().setPosition(storage.spotPosition(i));
            probe.transform().translate(Vec3{0.0f, item->getComponent<throwable>()->height, 0.0f});
            // Read back as a local position because the item's is compared in that form; the way
            // through world space and back rounds, and the probe has to round alike.
            const Vec3 expected = probe.transform().localPosition();
            const Vec3 got = item->transform().localPosition();
            onASpot = std::memcmp(&expected, &got, sizeof(Vec3)) == 0;
        }
        EXPECT_TRUE(onASpot) << item->name << ", seed " << seed;
    }
    for (const SceneObject* item : itemsOn(storage)) {
        const Transform* child = &item->transform();
        const Vec3 p = child->localPosition();
        const Quat q = child->localRotation();
        std::array<uint32_t, 7> bits{};
        std::memcpy(bits.data(), &p, sizeof(p));
        // The position fills the first 12 bytes and the rotation the other 16, together the 28
        // bytes of seven words.
        std::memcpy(bits.data() + 3, &q, sizeof(q));
        out.names.push_back(child->object().name);
        out.poses.push_back(bits);
    }
    out.after = Random::state();
    return out;
}

// The room tool writes a storage's spots as places in its own frame; the items
// must land exactly where they would on spot objects, numbered in the same order.
TEST(Storage, PlainSpotsPlaceItemsOnTheSameBitsAsSpotObjects) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        const Placed objects = fillShelfInTurnedRoom(seed, SIZE_MAX);
        // Without this an empty shelf would equal another empty shelf and the comparison would
        // prove nothing.
        ASSERT_GE(objects.poses.size(), 2u) << "seed " << seed;
        // From 0 all spots are plain; from 2 the first two are objects and the rest plain, which
        // also tests the numbering across both kinds.
        for (const size_t firstPlain : {size_t{0}, size_t{2}}) {
            const Placed plain = fillShelfInTurnedRoom(seed, firstPlain);
            EXPECT_EQ(plain.names, objects.names) << "seed " << seed << ", plain from " << firstPlain;
            EXPECT_EQ(plain.poses, objects.poses) << "seed " << seed << ", plain from " << firstPlain;
            // Equal states mean that both ways took the same number of draws, so whatever is
            // generated next is unaffected by how the spots were written.
            EXPECT_EQ(plain.after, objects.after) << "seed " << seed << ", plain from " << firstPlain;
        }
    }
}

TEST(Storage, ItemsFaceTheStorageOrItsReverseWithoutRandomRotation) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        LevelScene level;
        auto& storage = makeShelf(level, {0, 0, 0, 0}, 30.0f);
        Random::initState(seed);
        storage.Init();
        for (SceneObject* item : itemsOn(storage)) {
            const float yaw = item->transform().eulerAngles().y;
            // The shelf is turned by 30 degrees, so an item looks along 30 or the opposite 30 +
            // 180 = 210.
            const bool facing = std::fabs(yaw - 30.0f) < 0.01f || std::fabs(yaw - 210.0f) < 0.01f;
            EXPECT_TRUE(facing) << yaw;
        }
    }
}

// The turn of a placed item is worked out from angles, which repeat over a level;
// however that is done, each item must carry exactly the rotation the angles give.
TEST(Storage, ItemsTakeExactlyTheTurnTheirAnglesGive) {
    // The item's own turn is part of the result: its yaw is added to the shelf's, and its other
    // two angles are kept as they are.
    const Quat own = RoomKit::get().looseItem->root().transform().localRotation();
    const Vec3 ownDegrees = toEulerDegrees(own);
    int checked = 0;
    for (const bool anyYaw : {false, true}) {
        for (int storageYaw = 0; storageYaw < 360; storageYaw += 7) {
            LevelScene level;
            auto& storage = makeShelf(level, {0, 0, 0, 0, 0, 0}, static_cast<float>(storageYaw));
            storage.randomRotation = anyYaw;
            Random::initState(static_cast<uint32_t>(storageYaw + 1));
            storage.Init();
            const Quat shelf = storage.transform().rotation();
            // Taken back out of the rotation instead of using storageYaw, because the conversion
            // rounds and the comparison below is to the bit.
            const float shelfYaw = toEulerDegrees(shelf).y;
            for (SceneObject* item : itemsOn(storage)) {
                const Quat got = item->transform().localRotation();
                bool matches = false;
                // Each yaw the storage may have drawn is tried: whole degrees from 0 to 359 with
                // random rotation, otherwise only 0 and 180.
                for (int yaw = 0; yaw < 360 && !matches; yaw += anyYaw ? 1 : 180) {
                    // The order of these sums and of the product below matters: adding the same
                    // angles in another order may change the last bit and break the match.
                    const Quat world = eulerDegrees(
                        Vec3{ownDegrees.x, shelfYaw + ownDegrees.y + static_cast<float>(yaw), ownDegrees.z});
                    const Quat expected = glm::inverse(shelf) * world;
                    matches = std::memcmp(&got, &expected, sizeof(Quat)) == 0;
                }
                EXPECT_TRUE(matches) << "storage yaw " << storageYaw << (anyYaw ? ", any yaw" : "");
                ++checked;
            }
        }
    }
    // 52 yaws, two modes and 6 spots make 624 spots, of which about 416 should be filled; far
    // fewer would mean that little was compared.
    EXPECT_GT(checked, 300);
}

TEST(OneBlockRoom, GenObjectTriesTheOtherStoragesAndSpawnsAtSpawnPoints) {
    LevelScene level;
    // The third value asks for no fuse spots, so the room's own shelf cannot take a fuse and the
    // request has to go on to the second one.
    auto prefab = leveltest::makeRoomTemplate({0, 0, 0});
    SceneObject& second = level.scene.create("Second shelf");
    SceneObject& room = Instantiate(prefab->root(), level.scene);
    second.transform().setParent(&room.transform());
    auto& extra = second.addComponent<storageItemsGenerator>();
    SceneObject& spot = level.scene.create("Fuse spot", &second);
    extra.spawnPoints.emplace_back(&spot.transform());
    extra.spawnIds.push_back(RoomKit::kFuseId);
    extra.items.emplace_back(RoomKit::get().looseItem);
    auto& scr = *room.getComponent<OneBlockRoom>();
    // Has to run after the second shelf has its component, or the room would not know of it.
    scr.findAllStorages();
    ASSERT_EQ(scr.storages.size(), 2u);
    // The free list is written by hand, one group with spot 0, because Init might fill the only
    // spot by chance.
    extra.positions = {{0}};
    extra.posIds = {RoomKit::kFuseId};
    scr.storages.front()->Init();
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        Random::initState(seed);
        // Each success uses the spot up, so it is freed again for the next seed. Earlier copies
        // stay on the shelf, but only this list says what is free.
        extra.positions = {{0}};
        EXPECT_TRUE(scr.GenObject(RoomKit::get().fuse->root(), RoomKit::kFuseId)) << seed;
    }
    // The list was not refilled after the last seed, so neither shelf has a free spot of this id.
    EXPECT_FALSE(scr.GenObject(RoomKit::get().fuse->root(), RoomKit::kFuseId)) << "every spot taken";

    SceneObject& monster = level.scene.create("Crawler");
    SceneObject& copy = scr.spawn(monster);
    EXPECT_EQ(copy.transform().parent(), nullptr) << "not under the room";
    EXPECT_NEAR(copy.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(copy.transform().position().z, 1.0f, 1e-4f);
}

// The room tool writes spawn positions as places in the room's frame; a spawned
// copy must stand exactly where it would at a spawn object, places numbered first.
TEST(OneBlockRoom, SpawnsAtPlacesOnTheSameBitsAsAtSpawnObjects) {
    // Three places that differ in x or z, so that a wrong choice of spot shows as a wrong
    // position.
    const std::vector<Vec3> at = {{2.2f, 1.0f, 2.2f}, {-2.2f, 1.0f, -2.2f}, {2.2f, 1.0f, -2.2f}};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        std::vector<std::array<uint32_t, 3>> spots;
        std::vector<RandomState> after;
        // None, one or all three of the positions are plain places. The first run, with objects
        // only, is what the other two are compared with.
        for (const size_t places : {size_t{0}, size_t{1}, at.size()}) {
            LevelScene level;
            SceneObject& root = level.scene.create("Room", &level.gen->object());
            // The uneven offsets and the extra 37 degrees make the room's transform round, so that
            // two ways of working out the position would differ in their last bits. Seed 3, for
            // example, turns the room by 270 + 37 = 307 degrees.
            root.transform().setLocalPosition(Vec3{24.0f * static_cast<float>(seed), 0.1f, 48.3f});
            root.transform().setLocalEulerAngles(Vec3{0.0f, 90.0f * static_cast<float>(seed % 4) + 37.0f, 0.0f});
            auto& room = root.addComponent<OneBlockRoom>();
            // The places take the front of the list and the objects the rest, since a room numbers
            // its places first. A storage does it the other way round.
            room.spawnPlaces.assign(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(places));
            for (size_t i = places; i < at.size(); ++i) {
                SceneObject& spot = level.scene.create("Spawn", &root);
                spot.transform().setLocalPosition(at[i]);
                room.spawnPositions.emplace_back(&spot.transform());
            }
            SceneObject& monster = level.scene.create("Crawler");
            // Seeded after the room is built, so that the spawn alone accounts for the draws
            // compared below.
            Random::initState(seed);
            const Vec3 p = room.spawn(monster).transform().position();
            std::array<uint32_t, 3> bits{};
            std::memcpy(bits.data(), &p, sizeof(p));
            spots.push_back(bits);
            after.push_back(Random::state());
        }
        EXPECT_EQ(spots[1], spots[0]) << "seed " << seed;
        EXPECT_EQ(spots[2], spots[0]) << "seed " << seed;
        // The kind of spot must not change the number of draws either, or the rest of a level
        // would differ.
        EXPECT_EQ(after[1], after[0]);
        EXPECT_EQ(after[2], after[0]);
    }
}

} // namespace
} // namespace deeper
