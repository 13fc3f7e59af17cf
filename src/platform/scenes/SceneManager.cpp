#include "platform/scenes/SceneManager.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"

#include <exception>
#include <optional>

namespace deeper {
namespace {

// Progress once the scene file has been found, before the build.
constexpr float kFoundProgress = 0.1f;

enum class Stage { Requested, Found, Built };

struct Job {
    std::shared_ptr<SceneLoadOperation> op;
    bool plain = false; // LoadScene: everything in one go, never held
    Stage stage = Stage::Requested;
    std::string file;
    std::unique_ptr<Scene> built;
};

struct State {
    SceneManager::Builder builder;
    std::optional<SceneTable> table;
    std::unique_ptr<Scene> current;
    int32_t currentNumber = -1;
    std::unique_ptr<Job> pending;
    bool quitRequested = false;
    bool quitHooksRan = false;
};

State& state() {
    static State s;
    return s;
}

std::string describe(const Job& job) {
    std::string text = "scene " + std::to_string(job.op->sceneNumber());
    if (!job.file.empty()) text += " (" + job.file + ")";
    return text;
}

void fail(Job& job, const std::string& reason) {
    const std::string message = describe(job) + " could not be loaded: " + reason;
    Log::error(message);
    job.op->fail(message);
}

// A load that will not happen any more; a scene it built is torn down.
void drop(std::unique_ptr<Job> job, const char* reason) {
    if (!job) return;
    job->built.reset();
    job->op->fail(describe(*job) + ": " + reason);
}

void request(std::unique_ptr<Job> job) {
    State& s = state();
    drop(std::move(s.pending), "dropped for a later load");
    s.pending = std::move(job);
}

bool find(Job& job) {
    State& s = state();
    try {
        if (!s.table) s.table = SceneTable::load();
        const std::string* file = s.table->fileFor(job.op->sceneNumber());
        if (!file) {
            fail(job, "it is not in the scene table");
            return false;
        }
        job.file = *file;
        if (!s.builder) Assets::resolve(job.file); // the data loader reads it from there
    } catch (const std::exception& e) {
        fail(job, e.what());
        return false;
    }
    job.stage = Stage::Found;
    job.op->setProgress(kFoundProgress);
    return true;
}

bool build(Job& job) {
    State& s = state();
    // The data loader makes the new scene active so that its creation hooks can find
    // each other; until the switch the running scene stays the active one.
    Scene* running = Scene::active();
    try {
        job.built = s.builder ? s.builder(job.file) : loadSceneFile(job.file);
        if (!job.built) throw GameError("the builder made no scene");
    } catch (const std::exception& e) {
        Scene::setActive(running);
        fail(job, e.what());
        return false;
    }
    Scene::setActive(running);
    job.stage = Stage::Built;
    job.op->setProgress(SceneLoadOperation::kReadyProgress);
    return true;
}

void switchTo(Job& job) {
    State& s = state();
    // The leaving scene's hooks run while it is still the active one.
    std::unique_ptr<Scene> leaving = std::move(s.current);
    if (leaving) Scene::setActive(leaving.get());
    leaving.reset();
    s.current = std::move(job.built);
    s.currentNumber = job.op->sceneNumber();
    Scene::setActive(s.current.get());
    job.op->finish();
    // One line per change, so a run's log tells which scenes it went through.
    Log::info(describe(job) + " is active");
}

// One frame's worth of work on a load; true when it has ended (switched or failed).
// A plain load does every step at once.
bool advance(Job& job) {
    switch (job.stage) {
    case Stage::Requested:
        if (!find(job)) return true;
        if (!job.plain) return false;
        [[fallthrough]];
    case Stage::Found:
        if (!build(job)) return true;
        [[fallthrough]];
    case Stage::Built:
        if (!job.plain && !job.op->allowSceneActivation) return false;
        switchTo(job);
        return true;
    }
    return true;
}

void runQuitHooks() {
    State& s = state();
    if (s.quitHooksRan) return;
    s.quitHooksRan = true;
    if (Scene* scene = Scene::active()) scene->applicationQuit();
}

std::unique_ptr<Job> makeJob(int32_t number, bool plain) {
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<SceneLoadOperation>(number);
    job->plain = plain;
    return job;
}

} // namespace

void SceneManager::setBuilder(Builder builder) { state().builder = std::move(builder); }
void SceneManager::setSceneTable(SceneTable table) { state().table = std::move(table); }

void SceneManager::LoadScene(int32_t number) { request(makeJob(number, true)); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int32_t number) {
    auto job = makeJob(number, false);
    auto op = job->op;
    request(std::move(job));
    return op;
}

void SceneManager::Quit() { state().quitRequested = true; }
bool SceneManager::quitRequested() { return state().quitRequested; }

void SceneManager::afterFrame() {
    State& s = state();
    if (s.quitRequested) {
        runQuitHooks();
        drop(std::move(s.pending), "the application is quitting");
        return;
    }
    if (!s.pending) return;
    // Requests made while this one advances (by the hooks of a scene being built or
    // torn down) wait for the next frame.
    std::unique_ptr<Job> job = std::move(s.pending);
    if (advance(*job)) return;
    if (s.pending) {
        drop(std::move(job), "dropped for a later load");
    } else {
        s.pending = std::move(job);
    }
}

Scene* SceneManager::activeScene() { return state().current.get(); }
int32_t SceneManager::activeSceneNumber() { return state().currentNumber; }

void SceneManager::shutdown() {
    State& s = state();
    runQuitHooks();
    drop(std::move(s.pending), "the application is quitting");
    if (s.current) Scene::setActive(s.current.get());
    s.current.reset();
    s.currentNumber = -1;
    s.quitRequested = false;
    s.quitHooksRan = false;
}

} // namespace deeper
