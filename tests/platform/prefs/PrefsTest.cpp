/*
 * Checks the preferences store by changing values, loading the file again and comparing what comes
 * back. Pointing the store at a file makes it read that file afresh, and this is how a restart is
 * imitated within one process. Store settings and the rename hook are shared static state, so the
 * fixture resets them after each test. Other tests damage, block or protect the file, and the last
 * one checks how the default path is chosen from the environment.
 */
#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PrefsCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace deeper {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after its suite and name, wiped first, so tests neither see each
// other's files nor depend on an earlier run.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            fs::path(DEEPER_TEST_OUTPUT_DIR) / "prefs" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(folder);
        file = folder / "deeper" / "prefs.txt";
        // The file does not exist at this point, so the store starts empty and values held from a
        // previous test are dropped.
        Prefs::setFile(file);
    }
    void TearDown() override {
        // Left in place, the hook or the read-only flag would carry over into the next test in the
        // same process.
        AtomicFile::setBeforeRenameHookForTesting(nullptr);
        Prefs::setReadOnly(false);
    }

    // What the next run of the game would see.
    void restart() { Prefs::setFile(file); }

    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Bypasses the store to plant contents directly. The stream is a temporary, so it is flushed
    // and closed before the function returns.
    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PrefsTest, ValuesSurviveARestartWithoutAnExplicitSave) {
    Prefs::SetFloat("XSense", 187.5f);
    Prefs::SetInt("MSAA", 1);
    // The key holds a space, a percent sign and a line break, which must not be confused with the
    // file's own separators and escapes.
    Prefs::SetInt("odd key % with\nbreak", -5);
    restart();
    EXPECT_EQ(Prefs::GetFloat("XSense", 120.0f), 187.5f);
    EXPECT_EQ(Prefs::GetInt("MSAA", 2), 1);
    EXPECT_EQ(Prefs::GetInt("odd key % with\nbreak", 0), -5);
}

TEST_F(PrefsTest, AbsentKeysAndKeysOfTheOtherKindGiveTheDefault) {
    Prefs::SetFloat("renderQuality", 0.75f);
    EXPECT_FALSE(Prefs::HasKey("firstTime"));
    EXPECT_EQ(Prefs::GetInt("firstTime", -1), -1);
    EXPECT_TRUE(Prefs::HasKey("renderQuality"));
    // The key exists but holds a float, so the integer getter returns its default instead of
    // converting 0.75.
    EXPECT_EQ(Prefs::GetInt("renderQuality", 3), 3);
    // A set of the other kind replaces the value.
    Prefs::SetInt("renderQuality", 4);
    restart();
    EXPECT_EQ(Prefs::GetInt("renderQuality", 3), 4);
    // The integer 4 has replaced the float, so now the float getter falls back.
    EXPECT_EQ(Prefs::GetFloat("renderQuality", 0.5f), 0.5f);
}

TEST_F(PrefsTest, DeletionsAreKeptAcrossRuns) {
    Prefs::SetInt("firstTime", 1);
    Prefs::SetInt("hintNum", 3);
    Prefs::SetFloat("YSense", 90.0f);
    Prefs::DeleteKey("hintNum");
    restart();
    EXPECT_FALSE(Prefs::HasKey("hintNum"));
    EXPECT_EQ(Prefs::GetInt("firstTime", -1), 1);
    Prefs::DeleteAll();
    // Reloading shows that the deletion reached the file and was not just made in memory.
    restart();
    EXPECT_FALSE(Prefs::HasKey("firstTime"));
    EXPECT_FALSE(Prefs::HasKey("YSense"));
}

TEST_F(PrefsTest, AMissingFileGivesDefaultsAndOneLogLine) {
    LogCapture log;
    // SetUp has already loaded the missing file once; capturing from here counts only the lines of
    // this restart.
    restart();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(Prefs::GetFloat("XSense", 120.0f), 120.0f);
}

TEST_F(PrefsTest, ADamagedFileGivesDefaultsOneErrorAndIsKeptAside) {
    Prefs::SetInt("firstTime", 1);
    Prefs::SetFloat("XSense", 200.0f);
    const std::string good = read(file);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", "\x01\x02\xff not a prefs file <<<>>>"},
        {"empty", ""},
    };
    // Every damaged file is kept: the first as .corrupt, later ones numbered.
    const char* backups[] = {".corrupt", ".corrupt.2", ".corrupt.3"};
    // Backups from earlier rounds stay in place, so round i must produce backups[i]: the second
    // damaged file goes to .corrupt.2 because .corrupt is taken.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        write(file, c.bytes);
        // A new capture in each round keeps the expected count at one error per damaged file.
        LogCapture log;
        restart();
        EXPECT_EQ(log.errorCount(), 1) << c.name;
        EXPECT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(Prefs::GetInt("firstTime", -1), -1) << c.name;
        EXPECT_EQ(read(fs::path(file.string() + backups[i])), c.bytes) << c.name;
        // The store works on: the next change writes a sound file again.
        Prefs::SetInt("firstTime", 1);
        restart();
        EXPECT_EQ(Prefs::GetInt("firstTime", -1), 1) << c.name;
    }
    // Checked again after the last round, since a later backup could have replaced or removed an
    // earlier one.
    for (const char* backup : backups)
        EXPECT_TRUE(fs::exists(fs::path(file.string() + backup))) << backup << " was lost";
}

// --prefs given a folder by mistake: the folder and what is in it stay as they are.
TEST_F(PrefsTest, AFolderInPlaceOfTheFileIsNeverRenamedNorWritten) {
    // Creates a directory at the very path where the store expects its file.
    fs::create_directories(file);
    write(file / "photo.jpg", "mine");
    LogCapture log;
    restart();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("is not a preferences file"));
    Prefs::SetInt("MSAA", 1);
    EXPECT_EQ(Prefs::GetInt("MSAA", 2), 1) << "the value is kept for this run";
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(read(file / "photo.jpg"), "mine");
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".corrupt")));
}

TEST_F(PrefsTest, ReadOnlyUseReadsTheFileAndNeverChangesIt) {
    Prefs::SetInt("hintNum", 2);
    const std::string before = read(file);
    // Set before the restart so that loading, too, happens in read-only mode.
    Prefs::setReadOnly(true);
    restart();
    EXPECT_EQ(Prefs::GetInt("hintNum", 0), 2);
    Prefs::SetInt("hintNum", 5);
    // The change is visible in memory while the file keeps its old bytes.
    EXPECT_EQ(Prefs::GetInt("hintNum", 0), 5);
    EXPECT_EQ(read(file), before);
    write(file, "garbage");
    restart();
    EXPECT_EQ(read(file), "garbage") << "a damaged file is not moved aside either";
    Prefs::setReadOnly(false);
}

// The process dies after the new contents reach the temporary file and before the
// rename: the next run must still see the previous contents.
TEST_F(PrefsTest, ACrashBetweenWriteAndRenameKeepsThePreviousContents) {
    Prefs::SetInt("hintNum", 2);
    Prefs::SetFloat("XSense", 150.0f);
    const std::string before = read(file);

    // The statement runs in a child process, so the hook and the value 3 never reach this process,
    // but the files it leaves do. _Exit skips destructors and exit handlers, so no cleanup runs
    // there, and code 7 proves that the hook was reached.
    EXPECT_EXIT(
        {
            AtomicFile::setBeforeRenameHookForTesting([] { std::_Exit(7); });
            Prefs::SetInt("hintNum", 3);
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(read(file), before);
    ASSERT_EQ(AtomicFile::leftoverTemporaries(file).size(), 1u) << "the crash happened after the temporary write";
    restart();
    EXPECT_EQ(Prefs::GetInt("hintNum", 0), 2);
    EXPECT_EQ(Prefs::GetFloat("XSense", 120.0f), 150.0f);

    // The leftover does not get in the way of the next write.
    Prefs::SetInt("hintNum", 4);
    // A successful write also removes the temporary file left by the dead process.
    EXPECT_TRUE(AtomicFile::leftoverTemporaries(file).empty());
    restart();
    EXPECT_EQ(Prefs::GetInt("hintNum", 0), 4);
}

TEST_F(PrefsTest, AFailingWriteIsLoggedOnceAndTheValueKeptForThisRun) {
    // A regular file where the folder should be: no process can write there, root included.
    write(folder / "blocker", "x");
    Prefs::setFile(folder / "blocker" / "prefs.txt");
    // Capturing starts after setFile, so only what the two writes log is counted.
    LogCapture log;
    Prefs::SetInt("MSAA", 1);
    Prefs::SetInt("MSAA", 0);
    // Both sets fail to reach the disk, but the second failure adds no further error; the later
    // value, 0, is the one kept.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(Prefs::GetInt("MSAA", 2), 0);
}

// Needs no fixture, as it only asks for the path and never opens a store.
TEST(PrefsDefaultFile, FollowsTheConfigurationFolderConvention) {
    // Copied into strings because setenv and unsetenv may invalidate the pointers getenv returned.
    // Later, savedConfig is only compared with null.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfigValue = savedConfig ? savedConfig : "";
    const struct {
        const char* config; // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/deeper/prefs.txt"},
        {nullptr, "/home/p", "/home/p/.config/deeper/prefs.txt"},
        {"", "/home/p", "/home/p/.config/deeper/prefs.txt"},
        {"relative/cfg", "/home/p", "/home/p/.config/deeper/prefs.txt"},
        {nullptr, nullptr, ""},
    };
    // Only an absolute XDG_CONFIG_HOME is used; unset, empty and relative values fall back to
    // .config under HOME. With neither variable set the path is empty.
    for (const auto& c : cases) {
        if (c.config) setenv("XDG_CONFIG_HOME", c.config, 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (c.home) setenv("HOME", c.home, 1);
        else unsetenv("HOME");
        EXPECT_EQ(Prefs::defaultFile().string(), c.expected);
    }
    setenv("HOME", savedHome.c_str(), 1);
    // Unset and empty are different states of the variable, so it is removed again if it was not
    // there before.
    if (savedConfig) setenv("XDG_CONFIG_HOME", savedConfigValue.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace deeper
