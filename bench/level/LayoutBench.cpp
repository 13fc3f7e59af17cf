#include "LevelTestSupport.h"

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

// Every level size, 1000 seeds each, with the checks of the tests: a failed
// promise stops the benchmark with the seed that broke it.
void BM_SeedSweep(benchmark::State& state) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Scene scene("level");
    mapGenerator& gen = createLevelGenerator(scene);
    gen.door = nullptr;
    const std::vector<Ref<SceneObject>> templates = gen.monster;
    for (auto _ : state) {
        for (int level = 0; level <= 10; ++level) {
            mapGenerator::difficulty = level;
            for (uint32_t seed = 0; seed < 1000; ++seed) {
                gen.monster = templates;
                Random::initState(1000003u * seed + static_cast<uint32_t>(level));
                gen.GenLayout();
                const std::string problems = leveltest::layoutProblems(gen, gen.transitionMinFreeSpace);
                if (!problems.empty()) {
                    state.SkipWithError(("level " + std::to_string(level) + ", seed index " + std::to_string(seed) +
                                         ": " + problems)
                                            .c_str());
                    return;
                }
            }
        }
    }
    state.counters["layouts"] = 11000;
}
BENCHMARK(BM_SeedSweep)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
