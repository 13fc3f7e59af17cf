// monster_stuck_sweep [SEEDS] [JOBS] [MINUTES] [LEVEL]: runs SEEDS levels (default
// 100) for MINUTES simulated minutes each (default 10) with the player keeping
// still in the start room, lighter out, and reports the share of wandering
// monsters that never stood still for more than ten seconds (the target is all of
// them), with where each stuck one stood. LEVEL -1 (the default) spreads the seeds
// over every level size; 0 to 10 runs that one. JOBS processes (default: the
// cores) share the seeds. Run by hand under nice; the suite runs a few seeds.
#include "MonsterLevel.h"
#include "ParallelRuns.h"

#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace deeper {
namespace {

// Each process of the sweep keeps its own preferences file.
std::string prefsOfThisProcess() { return "monster_prefs_" + std::to_string(static_cast<long>(getpid())) + ".txt"; }

constexpr int kLevels = 11;

struct Tally {
    long levels = 0;
    long monsters = 0;
    long stuck = 0;
    long killed = 0; // levels whose player a monster found and killed
    double wanderedSeconds = 0.0;
};

Tally sweep(long from, long count, long step, int minutes, int onlyLevel) {
    Log::setConsole(false);
    Tally t;
    for (long i = from; i < count; i += step) {
        const int level = onlyLevel >= 0 ? onlyLevel : static_cast<int>(i % kLevels);
        const auto seed = static_cast<uint32_t>(i + 1);
        monstertest::MonsterLevel run(seed, level, prefsOfThisProcess());
        monstertest::StuckWatch watch(run.monsters);
        for (int f = 0; f < minutes * 60 * 60; ++f) {
            run.frames(1);
            watch.frame(monstertest::MonsterLevel::kFrame);
        }
        ++t.levels;
        t.killed += !run.playerAlive();
        for (const monstertest::StuckWatch::Watched& w : watch.watched()) {
            ++t.monsters;
            t.wanderedSeconds += w.wanderedSeconds;
            if (!w.stuck) continue;
            ++t.stuck;
            const IVec2 cell = run.gen->positionToCell(w.stuckAt);
            std::fprintf(stderr, "seed %u level %d: %s stuck at (%.2f, %.2f, %.2f), cell (%d, %d), still %.0f s\n",
                         seed, level, w.monster->object().name.c_str(), w.stuckAt.x, w.stuckAt.y, w.stuckAt.z, cell.x,
                         cell.y, w.longestStill);
        }
    }
    return t;
}

} // namespace
} // namespace deeper

int main(int argc, char** argv) {
    using deeper::Tally;
    const long count = argc > 1 ? std::atol(argv[1]) : 100;
    const long jobs = deeper::bench::processCount(argc, argv, 2);
    const int minutes = argc > 3 ? std::atoi(argv[3]) : 10;
    const int level = argc > 4 ? std::atoi(argv[4]) : -1;
    const auto wallStart = std::chrono::steady_clock::now();
    Tally all;
    const bool ran = deeper::bench::runInProcesses<Tally>(
        jobs, [&](long job) { return deeper::sweep(job, count, jobs, minutes, level); },
        [&](const Tally& t) {
            all.levels += t.levels;
            all.monsters += t.monsters;
            all.stuck += t.stuck;
            all.killed += t.killed;
            all.wanderedSeconds += t.wanderedSeconds;
        },
        "sweep");
    if (!ran) return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%ld levels (%s), %d simulated minutes each, %ld processes, %.0f s\n", all.levels,
                level < 0 ? "levels 0-10 in turn" : ("level " + std::to_string(level)).c_str(), minutes, jobs, wall);
    std::printf("never stuck: %.2f%% of %ld monsters (%ld stuck)\n",
                100.0 * static_cast<double>(all.monsters - all.stuck) / static_cast<double>(std::max(1L, all.monsters)),
                all.monsters, all.stuck);
    std::printf("wandering: %.0f%% of the monsters' time; the still player was killed in %ld levels\n",
                100.0 * all.wanderedSeconds / std::max(1.0, static_cast<double>(all.monsters) * minutes * 60.0),
                all.killed);
    return all.stuck == 0 ? 0 : 1;
}
