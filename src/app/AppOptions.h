#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace deeper {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    int frames = -1;              // headless: frames to run (-1: the demo's own length)
    std::optional<uint32_t> seed; // without it the clock seeds the random source
    int scene = 0;                // the main menu
    int level = 0;
    std::string prefsFile;
    std::string dataDir; // --data; without it the data/ folder beside the executable
    bool printMap = false;
    bool mapJson = false;
    std::string screenshot;
    bool debugDraw = false;
    bool drawWaypoints = false; // every shown room's waypoint graph as debug lines
    bool fullscreen = false;
    bool fly = false;        // the free-flying inspection camera instead of the player
    bool touch = false;      // the touch controls even without a touch screen (the mouse is one finger)
    std::string inputScript; // headless: scripted input replayed by frame
    std::string recordFile;  // write the run's settings and every frame's input here
    std::string replayFile;  // play a recorded run back instead (headless)
    bool autopilot = false;  // the game plays itself
    int levels = 1;          // with autopilot: elevator rides to finish, from `level` on
    bool noMonsters = false; // levels without monsters
};

} // namespace deeper
