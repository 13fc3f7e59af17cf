// Recording a run of the executable and playing it back: the replay ends in the
// state the recorded run ended in, whatever drove it, and refuses a damaged file.
#include "platform/input/ReplayFile.h"
#include "platform/input/ReplayWriter.h"
#include "platform/prefs/PrefsCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace deeper {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    std::string output;
    int status = 0;
};

// The game with the test's own configuration folder, so nothing of the player's is read.
GameRun runGame(const fs::path& config, const std::string& arguments) {
    const std::string command = "XDG_CONFIG_HOME=\"" + config.string() + "\" \"" + DEEPER_EXECUTABLE +
                                "\" --data \"" DEEPER_SOURCE_DIR "/data\" " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"could not start the game", -1};
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    run.status = pclose(pipe);
    return run;
}

std::string stateHashIn(const std::string& output) {
    const size_t at = output.rfind("State hash 0x");
    return at == std::string::npos ? std::string() : output.substr(at + 11, 18);
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(DEEPER_TEST_OUTPUT_DIR) / "app" / "replay" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
    }
    fs::path folder;
};

// What a player does in a level: walk, look about with the mouse, run, light the
// lighter, use what is ahead; with stored settings that turn the look faster.
const char* kLevelScript = R"(0 screen 1280 720
0 down w
40 mouse 60 -8
45 mouse 40 4
60 down leftshift
90 up leftshift
100 tap f
120 up w
125 tap e
130 down d
150 up d
160 mouse -120 10
)";

// A first start on a phone: the setup's pages, the main menu's play and start,
// and the level behind the loading screen, all by touch.
const char* kMenuScript = R"(0 screen 1280 720
10 touch 0 640 223
11 lift 0
40 touch 0 640 60
41 lift 0
70 touch 0 200 403
71 lift 0
220 touch 0 840 220
221 lift 0
300 touch 0 640 360
301 lift 0
)";

TEST_F(ReplayRun, ARecordedRunReplaysToTheStateItEndedIn) {
    struct Case {
        const char* name;
        const char* script;
        const char* arguments;
        bool ownPrefs; // a preferences file with a faster look, as a player may have
        int status;    // the recorded run's exit code
    };
    const Case cases[] = {
        {"level", kLevelScript, "--frames 180 --seed 11 --scene 2", true, 0},
        {"menus", kMenuScript, "--frames 330 --seed 5 --scene 0", false, 0},
        // The autopilot plays through the input path, so its input is what gets recorded;
        // stopped by --frames before the level is done, it exits 1 and says so.
        {"autopilot", "", "--frames 600 --seed 6 --autopilot --no-monsters", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path script = folder / (std::string(c.name) + ".txt");
        std::ofstream(script) << c.script;
        const fs::path replay = folder / (std::string(c.name) + ".replay");
        std::string arguments = std::string("--headless ") + c.arguments + " --record " + quoted(replay);
        if (*c.script) arguments += " --input " + quoted(script);
        if (c.ownPrefs) {
            const fs::path prefs = folder / "prefs.txt";
            std::ofstream(prefs) << PrefsCodec::encode({{"XSense", 400.0f}, {"YSense", 300.0f}, {"firstTime", 1}});
            arguments += " --prefs " + quoted(prefs);
        }
        const GameRun recorded = runGame(folder / "config", arguments);
        ASSERT_EQ(WEXITSTATUS(recorded.status), c.status) << recorded.output;
        const std::string hash = stateHashIn(recorded.output);
        ASSERT_FALSE(hash.empty()) << recorded.output;
        EXPECT_NE(recorded.output.find("(state hash " + hash + ")"), std::string::npos)
            << "the file keeps the hash the report ends with\n"
            << recorded.output;
        EXPECT_FALSE(fs::exists(replay.string() + ".part"));

        // Another configuration folder, empty: the replay brings its settings along.
        fs::create_directories(folder / "elsewhere");
        const GameRun replayed = runGame(folder / "elsewhere", "--replay " + quoted(replay));
        EXPECT_EQ(replayed.status, 0) << replayed.output;
        EXPECT_EQ(stateHashIn(replayed.output), hash) << replayed.output;
        EXPECT_NE(replayed.output.find("state hash " + hash + " as recorded"), std::string::npos) << replayed.output;
        EXPECT_TRUE(fs::is_empty(folder / "elsewhere")) << "a replay writes no settings";
    }
}

TEST_F(ReplayRun, ADamagedReplayIsRefusedNamingTheFile) {
    const fs::path script = folder / "walk.txt";
    std::ofstream(script) << "0 down w\n20 up w\n";
    const fs::path replay = folder / "walk.replay";
    ASSERT_EQ(runGame(folder / "config", "--headless --frames 30 --seed 3 --scene 2 --input " + quoted(script) +
                                             " --record " + quoted(replay))
                  .status,
              0);
    std::ifstream in(replay, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 100u);

    std::vector<char> changed = bytes;
    changed[changed.size() / 2] ^= 0x20;
    std::vector<char> newer = bytes;
    newer[8] = 9;
    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"truncated.replay",
         {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)},
         "cut short"},
        {"changed.replay", changed, "damaged replay"},
        {"newer.replay", newer, "format version 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        std::ofstream(file, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        const GameRun run = runGame(folder / "config", "--replay " + quoted(file));
        EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
        EXPECT_NE(run.output.find("[error] --replay " + file.string() + ": "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("State hash"), std::string::npos) << "no frame runs from a refused file";
    }
}

// A replay whose input differs from what was played in one frame: the run it
// gives parts from the recording there, and the replay says so near that frame.
TEST_F(ReplayRun, AReplayThatGoesAnotherWayIsCaughtNearWhereItParted) {
    const fs::path script = folder / "walk.txt";
    std::ofstream(script) << "0 down w\n200 up w\n300 down d\n500 up d\n";
    const fs::path recorded = folder / "walk.replay";
    ASSERT_EQ(runGame(folder / "config", "--headless --frames 700 --seed 7 --scene 2 --input " + quoted(script) +
                                             " --record " + quoted(recorded))
                  .status,
              0);
    ReplayFile file = ReplayFile::load(recorded);
    ASSERT_EQ(file.frames.size(), 700u);
    ASSERT_GE(file.checkpoints.size(), 2u) << "a checkpoint every few seconds";
    file.frames[450].mouseDelta = Vec2(300.0f, 0.0f); // a turn of the head nobody made

    const fs::path changed = folder / "changed.replay";
    {
        ReplayWriter writer(changed);
        writer.start(file.settings);
        size_t next = 0;
        for (const InputFrame& frame : file.frames) {
            if (next < file.checkpoints.size() &&
                file.checkpoints[next].frame == static_cast<uint64_t>(writer.frames())) {
                writer.checkpoint(file.checkpoints[next++].stateHash);
            }
            writer.write(frame);
        }
        writer.finish(file.stateHash);
    }
    const GameRun run = runGame(folder / "config", "--replay " + quoted(changed));
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
    EXPECT_NE(run.output.find("went another way between frame 300 and frame 600"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("as recorded"), std::string::npos) << run.output;
}

} // namespace
} // namespace deeper
