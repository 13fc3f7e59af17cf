#include "LevelTestSupport.h"

#include "level/LevelMapPrinter.h"
#include "level/mapGenerator.h"
#include "platform/data/Assets.h"

#include <benchmark/benchmark.h>

namespace deeper {
namespace {

// The layout alone, with the level scene's numbers, as the map printer lays it out:
// no scene.
void BM_Layout(benchmark::State& state) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    const LayoutSettings settings = levelLayoutSettings(static_cast<int>(state.range(0)));
    uint32_t seed = 1;
    size_t rooms = 0;
    for (auto _ : state) {
        RandomSource random(seed++);
        const LevelLayout layout = layOutLevel(settings, random);
        benchmark::DoNotOptimize(layout.startCell);
        rooms = layout.mainRegion.size() + layout.gateList.size();
    }
    state.counters["rooms"] = static_cast<double>(rooms);
}

// The generator's first half in a scene of the tests: the layout, the old level's
// doors taken down and a copy of the door template placed in every corridor.
void BM_LayoutWithDoors(benchmark::State& state) {
    leveltest::LevelScene level(true);
    mapGenerator& gen = *level.gen;
    const std::vector<Ref<SceneObject>> templates = gen.monster;
    mapGenerator::difficulty = static_cast<int>(state.range(0));
    uint32_t seed = 1;
    for (auto _ : state) {
        gen.monster = templates;
        Random::initState(seed++);
        gen.GenLayout();
        benchmark::DoNotOptimize(gen.startCell);
        state.PauseTiming();
        level.scene.flushDestroys();
        state.ResumeTiming();
    }
    state.counters["rooms"] = static_cast<double>(gen.mainRegion.size() + gen.gateList.size());
    mapGenerator::difficulty = 0;
}

// Level 0 is 10 x 10, level 10 is 30 x 30.
BENCHMARK(BM_Layout)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutWithDoors)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// Every level size, 1000 seeds each, with the checks of the tests: a failed
// promise stops the benchmark with the seed that broke it.
void BM_SeedSweep(benchmark::State& state) {
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    for (auto _ : state) {
        for (int level = 0; level <= 10; ++level) {
            const LayoutSettings settings = levelLayoutSettings(level);
            for (uint32_t seed = 0; seed < 1000; ++seed) {
                RandomSource random(1000003u * seed + static_cast<uint32_t>(level));
                const LevelLayout layout = layOutLevel(settings, random);
                const std::string problems = leveltest::layoutProblems(layout, settings);
                if (!problems.empty()) {
                    state.SkipWithError(
                        ("level " + std::to_string(level) + ", seed index " + std::to_string(seed) + ": " + problems)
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
