// deeper: the game's executable. The command line only; App does the rest.
#include "app/App.h"
#include "platform/core/Process.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>

int main(int argc, char** argv) {
    deeper::tuneHeapForBulkObjects();
    deeper::AppOptions options;
    CLI::App cli{"DEEPER - a survival horror game in a facility that goes ever deeper"};
    const CLI::Range zeroOrMore(0, std::numeric_limits<int>::max());
    const CLI::Range oneOrMore(1, std::numeric_limits<int>::max());
    cli.add_flag("--headless", options.headless, "Run without a window or sound: a simulated demo");
    cli.add_option("--frames", options.frames, "Frames to run, then exit")->check(oneOrMore);
    cli.add_option("--seed", options.seed, "Seed of the random source (for reproducible runs)");
    CLI::Option* scene =
        cli.add_option("--scene", options.scene, "Scene number to start in (with --autopilot: the level, 2)")
            ->check(zeroOrMore);
    cli.add_option("--level", options.level, "Level (difficulty) to generate, from 0")->check(zeroOrMore);
    cli.add_option("--prefs", options.prefsFile, "Preferences file to use instead of the user's");
    cli.add_option("--data", options.dataDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
    cli.add_flag("--map", options.printMap, "Print the layout of a level (see --seed, --level) and exit");
    cli.add_flag("--json", options.mapJson, "With --map: print JSON for tools");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (with --frames)");
    cli.add_flag("--debug-draw", options.debugDraw, "Draw debug lines (colliders, rays, routes)");
    cli.add_flag("--draw-waypoints", options.drawWaypoints,
                 "Draw the waypoint graph of every shown room: links green, door points red");
    cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
    cli.add_flag("--fly", options.fly, "Fly a free camera through the level instead of playing");
    cli.add_flag("--touch", options.touch, "Play with the touch controls (the mouse is one finger)");
    auto* input = cli.add_option("--input", options.inputScript, "Headless: replay scripted input from this file")
                      ->check(CLI::ExistingFile);
    auto* record = cli.add_option("--record", options.recordFile,
                                  "Record the run (its settings and every frame's input) into this replay file");
    // The replay brings its own seed, scene, level and input.
    cli.add_option("--replay", options.replayFile, "Play a recorded run back (headless) and check its state hash")
        ->excludes(record)
        ->excludes(input)
        ->excludes("--seed")
        ->excludes("--scene")
        ->excludes("--level")
        ->excludes("--fly")
        ->excludes("--touch");
    CLI::Option* autopilot = cli.add_flag("--autopilot", options.autopilot,
                                          "The game plays itself: through each level to its elevator (exit code 0 "
                                          "once it rode out of the last level, otherwise 1 and a line saying why)");
    cli.add_option("--levels", options.levels, "With --autopilot: how many levels to play, from --level")
        ->check(oneOrMore)
        ->needs(autopilot);
    cli.add_flag("--no-monsters", options.noMonsters, "Levels without monsters");
    autopilot->excludes("--replay"); // a replay's input comes from its file
    autopilot->excludes("--touch");  // it plays with the keyboard and the mouse
    CLI11_PARSE(cli, argc, argv);
    if (options.autopilot && scene->count() == 0) options.scene = 2; // straight into the level
    if (options.dataDir.empty()) {
        // A build or an install keeps data/ beside the executable, so the game runs
        // from any working folder and the build tree can be moved.
        options.dataDir = (deeper::executableFolder() / "data").string();
    }
    // Whatever escapes the game ends it with a message and an error code, never an abort.
    try {
        return deeper::App(std::move(options)).run();
    } catch (const std::exception& e) {
        std::cerr << "[error] " << e.what() << '\n';
        return 1;
    }
}
