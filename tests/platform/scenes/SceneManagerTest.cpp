/*
 * Drives SceneManager through a real FrameLoop and checks when scenes are built, switched, dropped
 * and torn down. Requests made by a test take effect in SceneManager::afterFrame, which the
 * fixture hooks to the end of each frame, so the tests ask for a load, run a counted number of
 * frames and then look. Scenes mostly come from buildInCode, which puts one Probe in each; the
 * probes write their hooks to the shared events list, whose order shows the order of creation and
 * teardown. SceneManager's state is global, so SetUp and TearDown set and reset it around every
 * test.
 */
#include "platform/scenes/SceneManager.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace deeper {
namespace {

std::vector<std::string> events; // "<scene object>.<hook>"
std::function<void()> onAwake;   // lets a test act from a creation hook

class Probe : public Behaviour {
public:
    const char* typeName() const override { return "Probe"; }
    void awake() override {
        events.push_back(name() + ".awake");
        // Limited to the "redirect" scene because the scene it asks for has a Probe too, whose own
        // awake would otherwise ask for another load.
        if (onAwake && name() == "redirect") onAwake();
    }
    void start() override { events.push_back(name() + ".start"); }
    void update() override { ++updates; }
    void onDestroy() override { events.push_back(name() + ".destroy"); }
    void onApplicationQuit() override { events.push_back(name() + ".quit"); }
    int updates = 0;
};

// Builds a one-object scene named after the file and, like the data loader, makes
// it active before its objects wake.
std::unique_ptr<Scene> buildInCode(const std::string& file) {
    auto scene = std::make_unique<Scene>(file);
    // Replaces the active scene while the old one is still running, so the manager has to put the
    // old one back until the switch. With "broken" the exception comes after this line, and the
    // half-built scene is destroyed as it leaves; the failure test checks that the old scene is
    // active again.
    Scene::setActive(scene.get());
    if (file == "broken") throw DataError("broken: unknown component type \"Nope\"");
    scene->create(file).addComponent<Probe>();
    return scene;
}

bool happened(const std::string& event) { return std::find(events.begin(), events.end(), event) != events.end(); }

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsole(false);
        events.clear();
        onAwake = nullptr;
        // Numbers 3 and 7 have no entry; the failure test uses 7 as a number the table doesn't
        // know.
        SceneTable table;
        table.set(0, "menu");
        table.set(1, "loading");
        table.set(2, "level");
        table.set(4, "setup");
        table.set(5, "broken");
        table.set(6, "redirect");
        SceneManager::setSceneTable(table);
        SceneManager::setBuilder(buildInCode);
    }
    void TearDown() override {
        // Shutdown comes first, so the scenes are torn down before the builder and table they were
        // loaded with are replaced.
        SceneManager::shutdown();
        SceneManager::setBuilder(nullptr);
        SceneManager::setSceneTable(SceneTable());
        onAwake = nullptr;
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) loop.runFrame(1.0f / 60.0f);
    }
    // Starts in the given scene, past its first frame.
    void startIn(int32_t number) {
        // The first frame ends with the switch and the second runs the start hooks. Clearing
        // events afterwards leaves the test only what it causes itself.
        SceneManager::LoadScene(number);
        frame(2);
        events.clear();
    }
    // The reference belongs to the active scene and dangles once that scene is replaced.
    static Probe& probe() { return *Scene::active()->findComponent<Probe>(); }

    static FrameHooks hooks() {
        FrameHooks h;
        h.afterFrame = [] { SceneManager::afterFrame(); };
        return h;
    }
    FrameLoop loop{hooks()};
};

TEST_F(SceneManagerTest, APlainLoadSwitchesAtTheEndOfTheFrame) {
    SceneManager::LoadScene(0);
    frame();
    ASSERT_EQ(SceneManager::activeSceneNumber(), 0);
    EXPECT_EQ(Scene::active(), SceneManager::activeScene());
    // Awake runs while the scene is built at the end of the frame, but start waits for the next
    // frame, so it must not be in the list yet.
    EXPECT_EQ(events, (std::vector<std::string>{"menu.awake"}));
    frame();
    EXPECT_TRUE(happened("menu.start"));

    // A Ref can be tested after its object is destroyed, which a plain pointer could not.
    Ref<SceneObject> menuObject(Scene::active()->find("menu"));
    events.clear();
    SceneManager::LoadScene(2);
    EXPECT_EQ(SceneManager::activeSceneNumber(), 0) << "nothing switches inside the frame";
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 2);
    // The new scene is built before the old one is destroyed, so for a moment both exist.
    EXPECT_EQ(events, (std::vector<std::string>{"level.awake", "menu.destroy"}));
    EXPECT_FALSE(menuObject) << "the old scene's objects are gone";
    ASSERT_NE(Scene::active()->find("level"), nullptr);
}

TEST_F(SceneManagerTest, AHeldLoadWaitsAtExactlyPointNineWhileTheOldSceneRuns) {
    startIn(1);
    Probe& loadingProbe = probe();
    const int updatesBefore = loadingProbe.updates;
    auto op = SceneManager::LoadSceneAsync(2);
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);

    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        frame();
        progress.push_back(op->progress());
    }
    // Compared exactly, since waiting code tests for the ready value with != and would never
    // finish on a value slightly off. The first frame only starts the load, at 0.1; the second
    // builds the scene and reaches 0.9, where the hold keeps it.
    EXPECT_EQ(progress, (std::vector<float>{0.1f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneNumber(), 1);
    EXPECT_EQ(Scene::active()->name(), "loading") << "the built scene must not take over before the switch";
    // One update for each of the five frames. The probe must be read before the load is allowed,
    // because the switch destroys it.
    EXPECT_EQ(loadingProbe.updates, updatesBefore + 5) << "the old scene keeps running";
    EXPECT_TRUE(happened("level.awake"));
    EXPECT_FALSE(happened("level.start"));

    op->allowSceneActivation = true;
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneNumber(), 2);
    EXPECT_TRUE(happened("loading.destroy"));
    frame();
    EXPECT_TRUE(happened("level.start"));
}

TEST_F(SceneManagerTest, ALoadThatIsNotHeldSwitchesByItself) {
    startIn(0);
    auto op = SceneManager::LoadSceneAsync(2);
    // Takes the same two steps as a held load, but goes on to switch in the second frame because
    // nothing holds it at 0.9.
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 0);
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 2);
    EXPECT_TRUE(op->isDone());
}

// The loading screen's way: a sequence polls the held load at the end of each frame
// and allows it when ready; the switch follows in that same frame.
class LoadingScreen : public Behaviour {
public:
    const char* typeName() const override { return "LoadingScreen"; }
    void start() override { startSequence("LoadScn", LoadScn()); }
    Sequence LoadScn() {
        // The sequence keeps its own handle to the operation across its waits, so it can still
        // allow the load frames later.
        auto op = SceneManager::LoadSceneAsync(2);
        op->allowSceneActivation = false;
        co_await wait::endOfFrame();
        while (op->progress() != SceneLoadOperation::kReadyProgress) co_await wait::endOfFrame();
        readyFrame = Time::frameCount();
        op->allowSceneActivation = true;
    }
    // Static because the switch destroys the component that writes it, and the test reads it
    // afterwards.
    static inline int64_t readyFrame = -1;
};

TEST_F(SceneManagerTest, ASequenceThatAllowsTheHeldLoadSwitchesInThatFrame) {
    // Wraps the usual builder and adds the sequence to the loading scene alone, so the level that
    // follows doesn't start a load of its own.
    SceneManager::setBuilder([](const std::string& file) {
        auto scene = buildInCode(file);
        if (file == "loading") scene->find("loading")->addComponent<LoadingScreen>();
        return scene;
    });
    LoadingScreen::readyFrame = -1;
    SceneManager::LoadScene(1);
    // Stops right after the frame that switched, so the frame count below is still that frame's.
    // The limit of ten keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 10 && SceneManager::activeSceneNumber() != 2; ++i) frame();
    ASSERT_EQ(SceneManager::activeSceneNumber(), 2);
    EXPECT_EQ(LoadingScreen::readyFrame, Time::frameCount());
}

TEST_F(SceneManagerTest, AFailedLoadIsLoggedAndTheCurrentSceneStays) {
    // Two ways to fail: number 7 is missing from the table, while 5 is listed but its builder
    // throws.
    const struct {
        int32_t number;
        const char* reason;
    } cases[] = {{7, "not in the scene table"}, {5, "unknown component type"}};
    startIn(0);
    Scene* menu = Scene::active();
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count of one error belongs to this load alone.
        LogCapture log;
        auto op = SceneManager::LoadSceneAsync(c.number);
        frame(3);
        EXPECT_TRUE(op->isDone()) << c.number;
        EXPECT_TRUE(op->failed()) << c.number;
        EXPECT_NE(op->error().find(c.reason), std::string::npos) << op->error();
        EXPECT_EQ(log.errorCount(), 1) << c.number;
        EXPECT_TRUE(log.contains("scene " + std::to_string(c.number))) << c.number;
        EXPECT_EQ(SceneManager::activeSceneNumber(), 0);
        EXPECT_EQ(Scene::active(), menu);
    }
    LogCapture log;
    SceneManager::LoadScene(5);
    frame();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(Scene::active(), menu);
}

TEST_F(SceneManagerTest, ALaterRequestDropsTheWaitingLoad) {
    startIn(1);
    auto held = SceneManager::LoadSceneAsync(2);
    held->allowSceneActivation = false;
    frame(2);
    ASSERT_EQ(held->progress(), 0.9f);

    SceneManager::LoadScene(4);
    // Checked before another frame runs: the new request itself fails the held load and tears down
    // the level, which had already been built at 0.9.
    EXPECT_TRUE(held->failed());
    EXPECT_TRUE(happened("level.destroy")) << "the built scene is torn down";
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 4);
    // Allowing a dropped load late must have no effect; the frames that follow would show the
    // level if it had.
    held->allowSceneActivation = true;
    frame(2);
    EXPECT_EQ(SceneManager::activeSceneNumber(), 4);
}

TEST_F(SceneManagerTest, ALoadAskedForByACreationHookWaitsForTheNextFrame) {
    // The hook fires while scene 6 is being built, in the middle of a switch. That switch has to
    // finish first, and scene 4 follows one frame later.
    onAwake = [] { SceneManager::LoadScene(4); };
    SceneManager::LoadScene(6);
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 6);
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 4);
    EXPECT_TRUE(happened("redirect.destroy"));
}

TEST_F(SceneManagerTest, QuitRunsTheQuitHooksOnceAtTheEndOfTheFrame) {
    startIn(0);
    auto op = SceneManager::LoadSceneAsync(2);
    // Quit only records the request. The load asked for just before it is still pending when the
    // frame ends, and it fails without building its scene.
    SceneManager::Quit();
    EXPECT_FALSE(happened("menu.quit"));
    frame();
    EXPECT_TRUE(SceneManager::quitRequested());
    EXPECT_EQ(std::count(events.begin(), events.end(), "menu.quit"), 1);
    EXPECT_TRUE(op->failed()) << "no scene is loaded on the way out";
    EXPECT_FALSE(happened("level.awake"));
    // The quit hooks have already run, so shutdown must only destroy the scene and not call them a
    // second time.
    SceneManager::shutdown();
    EXPECT_EQ(std::count(events.begin(), events.end(), "menu.quit"), 1);
    EXPECT_TRUE(happened("menu.destroy"));
    EXPECT_EQ(Scene::active(), nullptr);
}

TEST_F(SceneManagerTest, ShutdownWithoutQuitStillRunsTheQuitHooks) {
    startIn(0);
    SceneManager::shutdown();
    EXPECT_EQ(events, (std::vector<std::string>{"menu.quit", "menu.destroy"}));
}

TEST_F(SceneManagerTest, ScenesComeFromTheDataFilesByDefault) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(DEEPER_TEST_OUTPUT_DIR) / "scenes-data";
    // Clears what an earlier run left, so that missing.json really is missing.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "scenes.json")
        << R"({"scenes": {"0": "scenes/menu.json", "3": "scenes/missing.json"}})";
    std::ofstream(root / "scenes" / "menu.json")
        << R"({"objects": [{"name": "Menu", "children": [{"name": "Title"}]}]})";
    const fs::path savedRoot = Assets::dataRoot();
    Assets::setDataRoot(root);
    // A null builder brings back loading from data files. The data root has to be set before
    // SceneTable::load, which reads the table from under it.
    SceneManager::setBuilder(nullptr);
    SceneManager::setSceneTable(SceneTable::load());

    SceneManager::LoadScene(0);
    frame();
    EXPECT_EQ(SceneManager::activeSceneNumber(), 0);
    EXPECT_NE(Scene::active()->find("Menu/Title"), nullptr);

    LogCapture log;
    // Number 3 is in the table, but its file doesn't exist, so this load fails on reading and not
    // on lookup.
    auto op = SceneManager::LoadSceneAsync(3);
    frame(2);
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.contains("scenes/missing.json"));
    EXPECT_NE(Scene::active()->find("Menu"), nullptr);
    // The data root is shared by the whole program. The checks above use EXPECT, since a failed
    // ASSERT would return before this line and leave later tests with the wrong root.
    Assets::setDataRoot(savedRoot);
}

} // namespace
} // namespace deeper
