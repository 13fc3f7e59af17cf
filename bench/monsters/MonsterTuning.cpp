// monster_tuning [SEEDS] [JOBS]: whether the monsters' tuning (speeds, sight, the
// lighter, hearing) gives a careful player a chance and a careless one none. For
// SEEDS levels (default 40) of level 0 and each kind of monster, in two runs:
//   careless: the player stands on the monster's route a few steps short of the
//     door it makes for, lighter lit, for a minute, facing the monster's way or
//     with its back to it (the spider hides from a player who looks at it);
//   careful: the player keeps still in the dark corner of the next room the
//     monster walks through, more than 3 units from every way through it,
//     lighter off, for a minute (rooms without such a corner are left out).
// It reports the share of careless players caught (and how soon) and the share of
// careful ones who survive (and how close the monster came). Run by hand.
#include "MonsterLevel.h"
#include "ParallelRuns.h"

#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "player/testPlayer.h"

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

constexpr int kMinute = 60 * 60;

struct Tally {
    long careless[4] = {0, 0, 0, 0}; // runs, by kind (0 stalker, 1 spider) x facing it or not
    long caught[4] = {0, 0, 0, 0};
    double caughtSeconds[4] = {0.0, 0.0, 0.0, 0.0};
    long careful[2] = {0, 0};
    long survived[2] = {0, 0};
    long passedThrough[2] = {0, 0}; // careful runs whose monster came through the player's room
    double closestSum[2] = {0.0, 0.0};
};

void careless(uint32_t seed, int kind, bool backToIt, Tally& t) {
    auto run = monstertest::levelWith(kind == 1, seed, 0, prefsOfThisProcess());
    Monster* m = monstertest::monsterOnItsWay(*run, kind == 1);
    if (!m || m->way.size() < 2) return;
    monstertest::standInItsWay(*run, *m);
    // Facing the way the monster comes, or with its back to it.
    Vec3 toward = m->transform().position() - run->player->transform().position();
    toward.y = 0.0f;
    if (backToIt) toward = -toward;
    if (glm::length(toward) > 1e-3f) run->player->transform().setRotation(lookRotation(glm::normalize(toward)));
    int frames = 0;
    while (run->playerAlive() && frames < kMinute) {
        run->frames(1);
        ++frames;
    }
    const int k = kind * 2 + (backToIt ? 1 : 0);
    ++t.careless[k];
    if (!run->playerAlive()) {
        ++t.caught[k];
        t.caughtSeconds[k] += frames * monstertest::MonsterLevel::kFrame;
    }
}

void careful(uint32_t seed, int kind, Tally& t) {
    auto run = monstertest::levelWith(kind == 1, seed, 0, prefsOfThisProcess());
    Monster* m = monstertest::monsterOnItsWay(*run, kind == 1);
    if (!m || m->path.size() < 2) return;
    if (monstertest::hideInADarkCorner(*run, *m) < 3.0f) return; // no corner out of its way
    const IVec2 hideout = run->gen->positionToCell(run->player->transform().position());
    LogCapture log;
    float closest = 1e9f;
    bool through = false;
    for (int f = 0; f < kMinute && run->playerAlive(); ++f) {
        run->frames(1);
        const Vec3 d = m->transform().position() - run->player->transform().position();
        closest = std::min(closest, glm::length(Vec2{d.x, d.z}));
        through = through || run->gen->positionToCell(m->transform().position()) == hideout;
    }
    ++t.careful[kind];
    t.survived[kind] += run->playerAlive();
    if (!run->playerAlive()) {
        // Who found the careful player, and how: worth a look when tuning.
        for (const LogLine& line : log.lines()) {
            if (line.text.find("Player died") != std::string::npos) {
                std::fprintf(stderr, "seed %u, careful player by the %s: %s; it came %.1f units near\n", seed,
                             kind == 1 ? "spider" : "stalker", line.text.c_str(), closest);
            }
        }
    }
    t.passedThrough[kind] += through;
    t.closestSum[kind] += closest;
}

Tally sweep(long from, long count, long step) {
    Log::setConsole(false);
    Tally t;
    for (long i = from; i < count; i += step) {
        const auto seed = static_cast<uint32_t>(100 + i * 7);
        for (int kind = 0; kind < 2; ++kind) {
            careless(seed, kind, false, t);
            careless(seed, kind, true, t);
            careful(seed, kind, t);
        }
    }
    return t;
}

} // namespace
} // namespace deeper

int main(int argc, char** argv) {
    using deeper::Tally;
    const long count = argc > 1 ? std::atol(argv[1]) : 40;
    const long jobs = deeper::bench::processCount(argc, argv, 2);
    const auto wallStart = std::chrono::steady_clock::now();
    Tally all;
    const bool ran = deeper::bench::runInProcesses<Tally>(
        jobs, [&](long job) { return deeper::sweep(job, count, jobs); },
        [&](const Tally& t) {
            for (int k = 0; k < 4; ++k) {
                all.careless[k] += t.careless[k];
                all.caught[k] += t.caught[k];
                all.caughtSeconds[k] += t.caughtSeconds[k];
            }
            for (int k = 0; k < 2; ++k) {
                all.careful[k] += t.careful[k];
                all.survived[k] += t.survived[k];
                all.passedThrough[k] += t.passedThrough[k];
                all.closestSum[k] += t.closestSum[k];
            }
        },
        "tuning");
    if (!ran) return 1;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%ld seeds of level 0, a minute per run, %ld processes, %.0f s\n", count, jobs, wall);
    const char* names[2] = {"stalker", "spider"};
    for (int k = 0; k < 2; ++k) {
        for (int back = 0; back < 2; ++back) {
            const int c = k * 2 + back;
            std::printf("%-8s careless, lit in its way, %s: caught %ld of %ld (%.0f%%), after %.1f s on average\n",
                        names[k], back ? "back to it" : "facing it", all.caught[c], all.careless[c],
                        100.0 * all.caught[c] / std::max(1L, all.careless[c]),
                        all.caughtSeconds[c] / static_cast<double>(std::max(1L, all.caught[c])));
        }
        std::printf(
            "%-8s careful, still in a dark corner: survived %ld of %ld (%.0f%%); it came through the room in %ld, "
            "%.1f units away at the closest on average\n",
            names[k], all.survived[k], all.careful[k], 100.0 * all.survived[k] / std::max(1L, all.careful[k]),
            all.passedThrough[k], all.closestSum[k] / static_cast<double>(std::max(1L, all.careful[k])));
    }
    return 0;
}
