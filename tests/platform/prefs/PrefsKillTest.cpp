// Preferences under SIGKILL: games killed at random moments while they write, one
// alone or two at once on the same file. Whatever moment the kill lands on, the
// file must hold one whole write (its checksum holds), never a torn or empty one.
#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsCodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace deeper {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A writer: a game changing a setting over and over until it is killed.
pid_t startWriter(const fs::path& file, const std::string& key, int32_t from) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    Log::setConsole(false);
    Prefs::setFile(file);
    for (int32_t value = from;; ++value) Prefs::SetInt(key, value);
}

struct KillRound {
    int writers;
    int rounds;
};

class PrefsKill : public ::testing::TestWithParam<KillRound> {};

TEST_P(PrefsKill, EveryKillLeavesOneWholeWrite) {
    const KillRound round = GetParam();
    const fs::path folder = fs::path(DEEPER_TEST_OUTPUT_DIR) / "prefs" / ("kill_" + std::to_string(round.writers));
    fs::remove_all(folder);
    const fs::path file = folder / "prefs.txt";
    std::mt19937 random(20 + static_cast<unsigned>(round.writers));
    std::uniform_int_distribution<int> delayMicros(0, 10000);

    int32_t lastSeen[2] = {-1, -1};
    int torn = 0;
    int tornReads = 0;
    int kills = 0;
    long reads = 0;
    for (int r = 0; r < round.rounds; ++r) {
        std::vector<pid_t> pids;
        for (int w = 0; w < round.writers; ++w)
            pids.push_back(startWriter(file, "writer" + std::to_string(w), std::max(lastSeen[w], 0) + 1));
        // Another game reads the file while they write: every read sees a whole file.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(random));
        while (std::chrono::steady_clock::now() < killAt) {
            const std::string bytes = readAll(file);
            ++reads;
            std::string reason;
            if (!bytes.empty() && !PrefsCodec::decode(bytes, reason)) {
                ++tornReads;
                break;
            }
        }
        for (pid_t pid : pids) kills += ::kill(pid, SIGKILL) == 0;
        for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);

        if (!fs::exists(file)) continue; // killed before the first write ever landed
        std::string reason;
        const auto entries = PrefsCodec::decode(readAll(file), reason);
        if (!entries) {
            ++torn;
            ADD_FAILURE() << "round " << r << ": " << reason;
            continue;
        }
        for (int w = 0; w < round.writers; ++w) {
            const auto it = entries->find("writer" + std::to_string(w));
            if (it == entries->end()) continue;
            const int32_t value = std::get<int32_t>(it->second);
            // One writer: the old or a newer whole content, so a value never goes
            // back. Two writers each write what they hold, so the last one may
            // carry an older value of the other's key: only wholeness counts there.
            if (round.writers == 1) {
                EXPECT_GE(value, lastSeen[w]) << "round " << r;
            }
            lastSeen[w] = std::max(lastSeen[w], value);
        }
    }
    std::printf("%d writer(s): %d SIGKILLs over %d rounds, %ld reads while writing; torn files %d, torn reads %d\n",
                round.writers, kills, round.rounds, reads, torn, tornReads);
    EXPECT_EQ(torn, 0) << "files left torn by a kill";
    EXPECT_EQ(tornReads, 0) << "torn files seen while the games wrote";
    EXPECT_GT(lastSeen[0], 0) << "no write ever landed: the kills came too early to test anything";
    EXPECT_LE(AtomicFile::leftoverTemporaries(file).size(), 1u) << "every write cleans up after the dead";
}

INSTANTIATE_TEST_SUITE_P(Writers, PrefsKill, ::testing::Values(KillRound{1, 200}, KillRound{2, 100}),
                         [](const ::testing::TestParamInfo<KillRound>& param) {
                             return std::to_string(param.param.writers) + "_writers";
                         });

} // namespace
} // namespace deeper
