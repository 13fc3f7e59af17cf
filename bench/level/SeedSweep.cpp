// seed_sweep [COUNT] [JOBS] [FIRST]: generates COUNT (default 10,000) seed x level
// combinations of the facility (its own scene, rooms and generated assets), spread
// evenly over every level size, solves each with LevelSolver and reports the share
// solvable, the share with any logged error and the time per level. Run by hand
// before a release; the target is every level solvable and none with an error.
// JOBS processes (default: the cores) share the work; each builds its own levels.
// FIRST (default 0) starts at another case, so a sweep can run in slices.
#include "ParallelRuns.h"
#include "app/Registration.h"
#include "level/LevelSolver.h"
#include "level/mapGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace deeper {
namespace {

constexpr int kLevels = 11; // level 0 (10 x 10) to level 10 (30 x 30)

struct Tally {
    long levels = 0;
    long solvable = 0;
    long withErrors = 0;
    double seconds = 0.0;
    long failedSeed = -1; // the first seed that was not solvable or logged an error
    int failedLevel = -1;
};

// Case i is level i % kLevels with its own seed: every size gets a share.
Tally sweep(long from, long count, long step) {
    Log::setConsole(false);
    registerAllTypes();
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    PhysicsWorld world;
    std::unique_ptr<Scene> scene = loadSceneFile("scenes/level.json");
    Scene::setActive(scene.get());
    auto* gen = scene->find("Map")->getComponent<mapGenerator>();
    gen->GenNewMap = false;
    scene->runStarts();
    const std::vector<Ref<SceneObject>> monsters = gen->monster;
    Tally t;
    for (long i = from; i < count; i += step) {
        const int level = static_cast<int>(i % kLevels);
        const auto seed = static_cast<uint32_t>(1000003u * static_cast<uint32_t>(i) + 17u);
        gen->monster = monsters;
        mapGenerator::difficulty = level;
        Random::initState(seed);
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        bool solved = false;
        try {
            gen->GenMap();
            solved = LevelSolver::solve(*gen).solvable;
        } catch (const std::exception& e) {
            Log::error(e.what());
        }
        t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++t.levels;
        t.solvable += solved;
        t.withErrors += log.errorCount() > 0;
        if ((!solved || log.errorCount() > 0) && t.failedSeed < 0) {
            t.failedSeed = static_cast<long>(seed);
            t.failedLevel = level;
            for (const LogLine& line : log.lines())
                std::fprintf(stderr, "seed %u level %d: %s\n", seed, level, line.text.c_str());
        }
        gen->deleteOldLevel();
        scene->flushDestroys();
    }
    mapGenerator::difficulty = 0;
    Scene::setActive(nullptr);
    return t;
}

} // namespace
} // namespace deeper

int main(int argc, char** argv) {
    using deeper::Tally;
    const long count = argc > 1 ? std::atol(argv[1]) : 10000;
    const long jobs = deeper::bench::processCount(argc, argv, 2);
    const long first = argc > 3 ? std::max(0L, std::atol(argv[3])) : 0L;
    Tally all;
    const auto wallStart = std::chrono::steady_clock::now();
    const bool ran = deeper::bench::runInProcesses<Tally>(
        jobs, [&](long job) { return deeper::sweep(first + job, first + count, jobs); },
        [&](const Tally& t) {
            all.levels += t.levels;
            all.solvable += t.solvable;
            all.withErrors += t.withErrors;
            all.seconds += t.seconds;
            if (all.failedSeed < 0) {
                all.failedSeed = t.failedSeed;
                all.failedLevel = t.failedLevel;
            }
        },
        "sweep");
    if (!ran) return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%ld seed x level cases from case %ld over levels 0-10 (%ld processes, %.0f s)\n", all.levels, first,
                jobs, wall);
    std::printf("solvable:         %.2f%% (%ld)\n", 100.0 * all.solvable / std::max(1L, all.levels), all.solvable);
    std::printf("with a logged error: %.2f%% (%ld)\n", 100.0 * all.withErrors / std::max(1L, all.levels),
                all.withErrors);
    std::printf("time per level:   %.1f ms (generation and solving, one core)\n",
                1000.0 * all.seconds / std::max(1L, all.levels));
    if (all.failedSeed >= 0) std::printf("first fault: seed %ld, level %d\n", all.failedSeed, all.failedLevel);
    return all.solvable == all.levels && all.withErrors == 0 ? 0 : 1;
}
