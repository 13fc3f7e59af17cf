// How long a player waits from starting the game to the main menu's first frame:
// the executable started afresh each time, with a finished setup in its
// preferences, drawing one frame through the real renderer (on SDL's offscreen
// driver, so it runs without a display) and ending.
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string commandLine() {
    const auto folder = std::filesystem::temp_directory_path() / "deeper_cold_start";
    std::filesystem::create_directories(folder);
    const auto prefs = folder / "prefs.txt";
    deeper::Prefs::setFile(prefs);
    deeper::Prefs::SetInt("firstTime", 1); // straight to the main menu, not the setup
    return std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"") + DEEPER_EXECUTABLE +
           "\" --frames 1 --seed 1 --data \"" + DEEPER_SOURCE_DIR + "/data\" --prefs \"" + prefs.string() +
           "\" > /dev/null 2>&1";
}

void BM_ColdStartToTheMainMenu(benchmark::State& state) {
    const std::string command = commandLine();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
    }
}
BENCHMARK(BM_ColdStartToTheMainMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
