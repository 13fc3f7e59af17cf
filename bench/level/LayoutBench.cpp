#include "level/LevelMapPrinter.h"
#include "level/mapGenerator.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"

#include <benchmark/benchmark.h>

namespace deeper {
namespace {

// The first half of level generation with the level's own scene data. The door
// copies are measured apart: they are the scene's work, not the layout's.
void layoutBench(benchmark::State& state, bool doors) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Scene scene("level");
    mapGenerator& gen = createLevelGenerator(scene);
    if (!doors) gen.door = nullptr;
    const std::vector<Ref<SceneObject>> templates = gen.monster;
    mapGenerator::difficulty = static_cast<int>(state.range(0));
    uint32_t seed = 1;
    for (auto _ : state) {
        gen.monster = templates;
        Random::initState(seed++);
        gen.GenLayout();
        benchmark::DoNotOptimize(gen.startCell);
        state.PauseTiming();
        scene.flushDestroys();
        state.ResumeTiming();
    }
    state.counters["rooms"] = static_cast<double>(gen.mainRegion.size() + gen.gateList.size());
}

void BM_Layout(benchmark::State& state) { layoutBench(state, false); }
void BM_LayoutWithDoors(benchmark::State& state) { layoutBench(state, true); }

// Level 0 is 10 x 10, level 10 is 30 x 30.
BENCHMARK(BM_Layout)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutWithDoors)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
