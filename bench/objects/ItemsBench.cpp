// One room's items as the level holds them: 200 resting (frozen) on the floor and
// 20 awake ones falling and tumbling; one frame = one physics step plus every
// item's update (settle timers, re-filing under the room). The goal is a median
// under 0.3 ms.
#include "level/mapGenerator.h"
#include "objects/throwable.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace deeper {
namespace {

constexpr int kResting = 200;
constexpr int kAwake = 20;

struct ItemRoom {
    ItemRoom() {
        Time::reset();
        Scene::setActive(&scene);
        gen = &scene.create("Map").addComponent<mapGenerator>();
        gen->createGrid(1);
        room = &scene.create("Room", &gen->object());
        gen->cellAt(0, 0)->connectedRoom = *room;
        SceneObject& floor = scene.create("Floor", room);
        floor.transform().setPosition(Vec3{0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>().setSize(Vec3{10.0f, 1.0f, 10.0f});
        for (int i = 0; i < kResting; ++i) {
            const int row = i / 20; // twenty items to a row
            const Vec3 at{-4.5f + 0.45f * static_cast<float>(i % 20), 0.1f, -4.5f + 0.45f * static_cast<float>(row)};
            item(at, true);
        }
        for (int i = 0; i < kAwake; ++i) awake.push_back(&item(Vec3{0.0f}, false));
        for (int i = 0; i < kAwake; ++i) relaunch(i);
        hooks.physicsStep = [this](float dt) { world.step(dt); };
        hooks.scene = [this] { return &scene; };
        loop = std::make_unique<FrameLoop>(hooks);
        loop->runFixed(2, Time::fixedDeltaTime());
    }
    ~ItemRoom() { Scene::setActive(nullptr); }

    throwable& item(Vec3 at, bool frozen) {
        SceneObject& o = scene.create("Item", room);
        o.setActive(false);
        o.tag = "throwable";
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(Vec3{0.2f});
        o.addComponent<PhysicsBody>().setKinematic(frozen);
        auto& t = o.addComponent<throwable>();
        t.mapGen = gen;
        o.setActive(true);
        return t;
    }
    // Drops an awake item again from above the middle of the floor.
    void relaunch(int i) {
        throwable& t = *awake[static_cast<size_t>(i)];
        t.transform().setPosition(
            Vec3{-2.0f + 0.2f * static_cast<float>(i), 1.0f + 0.15f * static_cast<float>(i % 5), 0.3f});
        t.startTimer();
        t.rig->setVelocity(Vec3{0.5f, 0.0f, -0.3f});
    }

    PhysicsWorld world;
    Scene scene{"items"};
    mapGenerator* gen = nullptr;
    SceneObject* room = nullptr;
    std::vector<throwable*> awake;
    FrameHooks hooks;
    std::unique_ptr<FrameLoop> loop;
};

void BM_ItemsFrame(benchmark::State& state) {
    ItemRoom r;
    for (auto _ : state) {
        r.loop->runFrame(Time::fixedDeltaTime());
        state.PauseTiming();
        // Keep twenty awake: an item that has settled is dropped again.
        for (int i = 0; i < kAwake; ++i) {
            if (!r.awake[static_cast<size_t>(i)]->timerSwitch) r.relaunch(i);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ItemsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
