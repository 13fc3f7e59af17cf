// The whole game from a first start, driven by a script of taps as a person would
// play it: the executable itself, headless, with a preferences file of its own.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shipped data, except that the abyss under the level is raised to the floor:
// the player's first step into the level is a step into a killing volume.
fs::path dataWithAFloodedFloor(const fs::path& folder) {
    const fs::path shipped = fs::path(DEEPER_SOURCE_DIR) / "data";
    // Clears what an earlier run left. remove_all() deletes symbolic links themselves and does not
    // follow them, so the shipped data behind them stays.
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        // Everything but the scenes is only linked, which avoids copying it. The scenes must be
        // real copies, because level.json is rewritten below and a link would carry that change
        // into the shipped data.
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
        fs::copy(entry.path(), folder / "scenes" / entry.path().filename(), fs::copy_options::recursive);
    }
    std::ifstream in(folder / "scenes" / "level.json");
    nlohmann::json level = nlohmann::json::parse(in);
    // Closed before the same path is opened again for writing.
    in.close();
    bool found = false;
    for (auto& object : level["objects"]) {
        if (object["name"] != "Abyss") continue;
        // Without scaling or a centre offset, the height of 6 set below, centred on y 1, reaches
        // from -2 to 4, and the width of 2000 around 150 runs from -850 to 1150.
        object["transform"]["position"] = {150, 1, 150};
        for (auto& component : object["components"]) {
            if (component["type"] == "BoxCollider") component["fields"]["size"] = {2000, 6, 2000};
        }
        found = true;
    }
    // A renamed object would otherwise show up only much later, as a missing death. EXPECT is used
    // because ASSERT needs a function that returns void.
    EXPECT_TRUE(found) << "the level scene has no killing volume named Abyss";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the game reads it.
    std::ofstream(folder / "scenes" / "level.json") << level.dump(1);
    return folder;
}

// Pixels of a 1280 × 720 screen, from the lower left, where each control sits.
const char* kScript = R"(0 screen 1280 720
# first run: the language page, then the settings page
10 touch 0 640 223
11 lift 0
40 touch 0 640 60
41 lift 0
# main menu: play, then start
70 touch 0 200 403
71 lift 0
220 touch 0 840 220
221 lift 0
# the loading screen: a tap before the level is ready is kept
300 touch 0 640 360
301 lift 0
# the death screen: back to the main menu, which asks for an advertisement
460 touch 0 413 123
461 lift 0
# the test advertisement's close button after its countdown
680 touch 0 640 203
681 lift 0
# the loading screen of the main menu
720 touch 0 640 360
721 lift 0
)";

std::string runGame(const fs::path& folder, const fs::path& data) {
    const fs::path script = folder / "input.txt";
    std::ofstream(script) << kScript;
    // The paths are quoted in case they contain spaces, and 2>&1 brings the error stream into the
    // pipe, which carries only standard output by itself. The frame count has to outlast the
    // script: its last entry is at 721, so 780 leaves 59 frames for the main menu to come up.
    const std::string command = std::string("\"") + DEEPER_EXECUTABLE +
                                "\" --headless --frames 780 --seed 7 --data \"" + data.string() + "\" --prefs \"" +
                                (folder / "prefs.txt").string() + "\" --input \"" + script.string() + "\" 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // This text contains none of the expected lines, so the test fails at its first step and
    // prints it.
    if (!pipe) return "could not start the game";
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // Waits for the game to end. The loop above has already read to the end of the output, so the
    // game cannot block on a full pipe.
    const int status = pclose(pipe);
    if (status != 0) output += "\n<exit status " + std::to_string(status) + ">";
    return output;
}

TEST(EndToEnd, AFirstRunThroughTheMenusIntoALevelToDeathAndBackToTheMainMenu) {
    const fs::path folder = fs::path(DEEPER_TEST_OUTPUT_DIR) / "app" / "end_to_end";
    fs::remove_all(folder); // a first run: no preferences yet
    // Must follow the removal, since the data lives inside the folder. It also creates that
    // folder, where runGame() then writes the input script.
    const fs::path data = dataWithAFloodedFloor(folder / "data");
    const std::string output = runGame(folder, data);

    const std::vector<std::pair<const char*, const char*>> steps = {
        {"the main menu starts", "scene 0 (scenes/menu.json) is active"},
        {"a first run goes to the setup", "scene 4 (scenes/setup.json) is active"},
        {"the setup's Done opens the main menu", "scene 0 (scenes/menu.json) is active"},
        {"Start flies into the loading screen", "scene 1 (scenes/loading.json) is active"},
        {"the tap lets the level in", "scene 2 (scenes/level.json) is active"},
        {"the killing volume kills", "Player died: Fell into the dark"},
        {"the death screen's button asks for the advertisement", "test advertisement shown: Interstitial_Android"},
        {"the loading screen comes behind it", "scene 1 (scenes/loading.json) is active"},
        {"the advertisement is closed", "test advertisement closed: Interstitial_Android"},
        {"the tap brings back the main menu", "scene 0 (scenes/menu.json) is active"},
    };
    // The search position only moves forward, so the steps must appear in this order, with other
    // output allowed between them. This matters because the line for scene 0 is expected three
    // times and the one for scene 1 twice; searching from the start would let one occurrence
    // satisfy them all.
    size_t at = 0;
    for (const auto& [step, line] : steps) {
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "this step did not come: " << step << "\n--- output ---\n" << output;
        // Moving one past the start of the match is enough to keep the same occurrence from
        // matching again.
        at = found + 1;
    }
    // Reached only when every step was found, since ASSERT_NE leaves the test at the first missing
    // one.
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
}

} // namespace
