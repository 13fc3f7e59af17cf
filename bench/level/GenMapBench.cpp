#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "app/Registration.h"
#include "level/LevelSolver.h"
#include "level/mapGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace deeper {
namespace {

// The levels cycle through a fixed set of seeds, so that runs of different
// lengths time the same levels.
constexpr uint32_t kSeeds = 8;

// Every object and component of the scene, templates included: the difference
// before and after a level is what the level made.
struct Census {
    size_t objects = 0;
    size_t components = 0;
};

void countTree(const SceneObject& o, Census& census) {
    ++census.objects;
    census.components += o.components().size();
    for (const Transform* child : o.transform().children()) countTree(child->object(), census);
}

Census census(const Scene& scene) {
    Census c;
    for (const SceneObject* root : scene.roots()) countTree(*root, c);
    return c;
}

// The whole of GenMap: layout, rooms instantiated and turned, storages filled, gate
// activators, waypoint links, player, monsters and minimap, with a physics world
// in which only the shown room's colliders (and the doors') stand. Old levels are
// cleared outside the timing.
void generate(benchmark::State& state, Scene& scene, mapGenerator& gen) {
    const std::vector<Ref<SceneObject>> monsters = gen.monster;
    mapGenerator::difficulty = static_cast<int>(state.range(0));
    uint32_t seed = 1;
    for (auto _ : state) {
        gen.monster = monsters;
        Random::initState(1 + seed++ % kSeeds);
        gen.GenMap();
        benchmark::DoNotOptimize(gen.miniMapTexture);
        state.PauseTiming();
        gen.deleteOldLevel();
        scene.flushDestroys();
        state.ResumeTiming();
    }
    mapGenerator::difficulty = 0;
}

// The small rooms the tests build in code: the generator's own cost.
void BM_GenMapTestRooms(benchmark::State& state) {
    Log::setConsole(false);
    PhysicsWorld world;
    leveltest::LevelScene level;
    generate(state, level.scene, *level.gen);
}

// The facility's own rooms from the data and the build's generated assets.
void BM_GenMapFacility(benchmark::State& state) {
    tuneHeapForBulkObjects(); // as the game does
    Log::setConsole(false);
    registerAllTypes();
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    PhysicsWorld world;
    std::unique_ptr<Scene> scene;
    try {
        scene = loadSceneFile("scenes/level.json");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Scene::setActive(scene.get());
    auto* gen = scene->find("Map")->getComponent<mapGenerator>();
    gen->GenNewMap = false;
    scene->runStarts();
    size_t colliders = 0;
    size_t rooms = 0;
    const Census before = census(*scene);
    Census after;
    int solvable = 0;
    int levels = 0;
    const std::vector<Ref<SceneObject>> monsters = gen->monster;
    mapGenerator::difficulty = static_cast<int>(state.range(0));
    uint32_t seed = 1;
    for (auto _ : state) {
        gen->monster = monsters;
        Random::initState(1 + seed++ % kSeeds);
        gen->GenMap();
        state.PauseTiming();
        // The counters are the first level's, the same level in every run.
        if (levels == 0) {
            colliders = world.colliderCount();
            after = census(*scene);
            rooms = gen->roomsField.size();
        }
        solvable += LevelSolver::solve(*gen).solvable;
        ++levels;
        gen->deleteOldLevel();
        scene->flushDestroys();
        state.ResumeTiming();
    }
    mapGenerator::difficulty = 0;
    state.counters["rooms"] = static_cast<double>(rooms);
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["objects"] = static_cast<double>(after.objects - before.objects);
    state.counters["components"] = static_cast<double>(after.components - before.components);
    state.counters["solvable"] = levels ? static_cast<double>(solvable) / levels : 0.0;
    Scene::setActive(nullptr);
}

// Level 0 is 10 x 10, level 10 is 30 x 30.
BENCHMARK(BM_GenMapTestRooms)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_GenMapFacility)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
} // namespace deeper
BENCHMARK_MAIN();
