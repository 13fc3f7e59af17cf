// Physics costs on a full-size level: 30 x 30 rooms of boxes, the player's room
// and its four neighbours switched on, and optionally the level's 899 doors
// (a trigger volume and a sliding leaf each), which stay on with every room.
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace deeper {
namespace {

constexpr int kGrid = 30;
constexpr float kCell = 10.0f;
constexpr int kRays = 10000;

void addBox(Scene& scene, SceneObject& room, Vec3 local, Vec3 size) {
    SceneObject& o = scene.create("box", &room);
    o.transform().setLocalPosition(local);
    o.addComponent<BoxCollider>().setSize(size);
}

// Floor, ceiling, four walls with a doorway each, and a few crates: 14 boxes.
void buildRoom(Scene& scene, int x, int z, bool active) {
    SceneObject& room = scene.create("room");
    room.setActive(active); // switched off before its colliders exist, as the level does
    room.transform().setPosition({x * kCell, 0, z * kCell});
    const float h = kCell * 0.5f;
    addBox(scene, room, {0, -0.1f, 0}, {kCell, 0.2f, kCell});
    addBox(scene, room, {0, 3.1f, 0}, {kCell, 0.2f, kCell});
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        addBox(scene, room, {s * h, 1.5f, -3.0f}, {0.2f, 3, 4}); // walls along z, doorway in the middle
        addBox(scene, room, {s * h, 1.5f, 3.0f}, {0.2f, 3, 4});
        addBox(scene, room, {-3.0f, 1.5f, s * h}, {4, 3, 0.2f}); // walls along x
        addBox(scene, room, {3.0f, 1.5f, s * h}, {4, 3, 0.2f});
    }
    addBox(scene, room, {2, 0.5f, 2}, Vec3{1});
    addBox(scene, room, {-2, 0.5f, 1}, {1, 1, 2});
    addBox(scene, room, {1, 0.4f, -2.5f}, {2, 0.8f, 0.8f});
    addBox(scene, room, {-3, 1, -3}, {1, 2, 1});
}

void buildDoor(Scene& scene, Vec3 at, bool alongX) {
    SceneObject& door = scene.create("door");
    door.transform().setPosition(at);
    if (!alongX) door.transform().setLocalRotation(eulerDegrees(0, 90, 0));
    auto& volume = door.addComponent<BoxCollider>();
    volume.setSize({2, 3, 2});
    volume.setTrigger(true);
    SceneObject& leaf = scene.create("leaf", &door);
    leaf.transform().setLocalPosition({0, 1.5f, 0});
    leaf.addComponent<BoxCollider>().setSize({2, 3, 0.1f});
}

struct Level {
    explicit Level(bool doors) {
        Scene::setActive(&scene);
        const int mid = kGrid / 2;
        for (int x = 0; x < kGrid; ++x) {
            for (int z = 0; z < kGrid; ++z) {
                const bool active = std::abs(x - mid) + std::abs(z - mid) <= 1;
                buildRoom(scene, x, z, active);
            }
        }
        if (doors) {
            // A spanning tree's worth: every room linked to its +x neighbour,
            // and the first column down z.
            for (int z = 0; z < kGrid; ++z) {
                for (int x = 0; x + 1 < kGrid; ++x) buildDoor(scene, {(x + 0.5f) * kCell, 0, z * kCell}, false);
                if (z + 1 < kGrid) buildDoor(scene, {0, 0, (z + 0.5f) * kCell}, true);
            }
        }
        world.syncTransforms();
        world.step(Time::fixedDeltaTime());
    }
    Vec3 center() const {
        const int middle = kGrid / 2; // the middle cell, a whole one
        return Vec3{middle * kCell, 0, middle * kCell};
    }

    PhysicsWorld world;
    Scene scene;
};

Level& level(bool doors) {
    static std::unique_ptr<Level> withDoors;
    static std::unique_ptr<Level> without;
    std::unique_ptr<Level>& slot = doors ? withDoors : without;
    if (!slot) {
        withDoors.reset();
        without.reset();
        slot = std::make_unique<Level>(doors);
    }
    return *slot;
}

// 10,000 sight rays of length 15 from eye height anywhere in the lit rooms.
void raysAcrossTheActiveRooms(benchmark::State& state) {
    Level& l = level(state.range(0) != 0);
    RandomSource random(1234);
    std::vector<Vec3> origins;
    std::vector<Vec3> directions;
    for (int i = 0; i < kRays; ++i) {
        const Vec3 c = l.center() + Vec3{random.range(-1, 2) * kCell, 0, random.range(-1, 2) * kCell};
        origins.push_back(c + Vec3{random.range(-4.5f, 4.5f), random.range(0.5f, 2.5f), random.range(-4.5f, 4.5f)});
        directions.push_back(Vec3{random.range(-1.0f, 1.0f), random.range(-0.3f, 0.3f), random.range(-1.0f, 1.0f)});
    }
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) hits += Physics::raycast(origins[i], directions[i], hit, 15.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    // Shown as the time per ray.
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(raysAcrossTheActiveRooms)->Arg(0)->Arg(1)->ArgName("doors")->Unit(benchmark::kMillisecond)->Repetitions(5);

// One walking move with gravity in the middle room, back and forth past the crates.
void oneCharacterMove(benchmark::State& state) {
    Level& l = level(state.range(0) != 0);
    SceneObject& walker = l.scene.create("walker");
    walker.transform().setPosition(l.center() + Vec3{-3.5f, 0.2f, 0});
    auto& body = walker.addComponent<CharacterBody>();
    body.setCenter({0, 1, 0});
    body.setRadius(0.3f);
    body.setHeight(1.8f);
    body.move({0, -0.5f, 0});
    int moves = 0;
    float direction = 1.0f;
    for (auto _ : state) {
        if (++moves % 140 == 0) direction = -direction;
        benchmark::DoNotOptimize(
            body.move({0.05f * direction, body.isGrounded() ? -0.01f : -0.05f, 0.02f * direction}));
    }
    state.counters["grounded"] = body.isGrounded() ? 1 : 0;
    l.scene.destroyImmediate(walker);
}
BENCHMARK(oneCharacterMove)->Arg(0)->Arg(1)->ArgName("doors")->Unit(benchmark::kMicrosecond)->Repetitions(5);

// One physics step of the whole level after a transform moved somewhere.
void oneStep(benchmark::State& state) {
    Level& l = level(state.range(0) != 0);
    SceneObject& mover = l.scene.create("mover");
    mover.addComponent<BoxCollider>();
    float x = 0.0f;
    for (auto _ : state) {
        mover.transform().setPosition(l.center() + Vec3{x, 1.5f, 0});
        x = x > 2.0f ? 0.0f : x + 0.01f;
        l.world.step(Time::fixedDeltaTime());
    }
    l.scene.destroyImmediate(mover);
}
BENCHMARK(oneStep)->Arg(0)->Arg(1)->ArgName("doors")->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
