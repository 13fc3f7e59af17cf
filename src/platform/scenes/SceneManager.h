#pragma once

#include "platform/scenes/SceneLoadOperation.h"
#include "platform/scenes/SceneTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace deeper {

class Scene;

// Numbered scenes and the switch between them.
//
// The game is single threaded, so a load is spread over the frames on the main
// thread: it advances once per frame in afterFrame (the frame loop's afterFrame
// hook), first finding the scene file, then building the scene. The switch happens
// there too, between frames: the old scene is destroyed (its behaviours get their
// disabled and destroyed hooks), the new one becomes Scene::active(), and its
// behaviours start on the next frame. Statics live on; everything else is rebuilt.
//
// Building a scene runs its objects' creation hooks; a load whose activation is
// held back keeps the old scene active (and running) until it is allowed.
// A newer load request drops the one that is waiting.
class SceneManager {
public:
    using Builder = std::function<std::unique_ptr<Scene>(const std::string& file)>;

    // How a scene file becomes a scene; the default is the data loader's loadSceneFile.
    static void setBuilder(Builder builder);
    // The numbers and their files; without one, SceneTable::kDefaultPath is read on
    // the first load.
    static void setSceneTable(SceneTable table);

    // Switches to the scene at the end of this frame.
    static void LoadScene(int32_t number);
    // Loads the scene over the next frames and switches once allowSceneActivation
    // holds. An unknown number or a scene that fails to build fails the operation,
    // with a log line; the current scene stays.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int32_t number);

    // Ends the application: at the end of the frame the application-quit hooks of
    // the active scene run, then quitRequested() tells the app's loop to stop.
    static void Quit();
    static bool quitRequested();

    // Wired to the frame loop's afterFrame hook.
    static void afterFrame();

    static Scene* activeScene();
    // The number of the active scene, -1 before the first switch.
    static int32_t activeSceneNumber();

    // The end of the run (or of a test): the quit hooks if they have not run yet,
    // then every scene is destroyed and the manager starts afresh.
    static void shutdown();
};

} // namespace deeper
