// One frame of the deepest level as a phone runs it, without drawing: a 30 x 30
// level with its 7 monsters walking, the player standing in the start room with
// the lighter lit, the lighting computation, the doors and room switching, every
// other behaviour of the level scene and the physics step. Each iteration is one
// frame of 1/60 s through the game's frame loop; the counters give the median and
// the 99th percentile of the single frames.
#include "MonsterLevel.h"

#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace deeper {
namespace {

constexpr uint32_t kSeed = 7;
constexpr int kDeepest = 10; // 30 x 30 rooms

monstertest::MonsterLevel& deepestLevel() {
    static monstertest::MonsterLevel* level = [] {
        Log::setConsole(false);
        auto* l = new monstertest::MonsterLevel(kSeed, kDeepest);
        if (l->player->lighter) l->player->lighter->setEnabled(true);
        l->frames(120); // every monster on its way
        return l;
    }();
    return *level;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

void BM_LevelFrameWithMonsters(benchmark::State& state) {
    monstertest::MonsterLevel& level = deepestLevel();
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.frames(1);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["monsters"] = static_cast<double>(level.monsters.size());
    state.counters["rooms"] = static_cast<double>(level.gen->roomsField.size());
    state.counters["frame_median_us"] = percentile(frames, 0.5);
    state.counters["frame_p99_us"] = percentile(frames, 0.99);
    state.counters["player_alive"] = level.playerAlive() ? 1.0 : 0.0;
}
BENCHMARK(BM_LevelFrameWithMonsters)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
