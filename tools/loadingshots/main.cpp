// Renders the loading screen's pictures with the game's own renderer: each picture
// is a small scene of the facility's rooms, monsters and items (data/scenes/shots),
// drawn offscreen through the game's render pipeline and written as a JPEG (the
// film grain and dither make a PNG of each more than a megabyte), repacked to a
// progressive one with tables of its own (the same pixels, a tenth smaller).
//
//   deeper_loadingshots DATA_DIR ASSET_DIR OUT_DIR shot.json...
//
// Shots are asset paths ("scenes/shots/hint_00.json"); picture k is written as
// OUT_DIR/hint_kk.jpg after the shot's file name. The same files give the same
// pictures: the renderer's clock is fixed and nothing draws a random number.
#include "CompactJpeg.h"
#include "app/Registration.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/math/Random.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1120; // the picture's frame on the loading screen is 1120 × 620
constexpr int kHeight = 620;
// At 80 the grain still reads as grain and the fifteen pictures take a third
// less room than at 90, which kept the shipped game over its 4 MB.
constexpr int kJpegQuality = 80;

void renderShot(deeper::GlRenderer& renderer, const std::string& shot, const std::filesystem::path& out) {
    using namespace deeper;
    Time::reset();
    Random::initState(1);
    std::unique_ptr<Scene> scene = loadSceneFile(shot);
    Scene::setActive(scene.get());
    FrameHooks hooks;
    hooks.scene = [&scene] { return scene.get(); };
    FrameLoop loop(hooks);
    for (int i = 0; i < 3; ++i) loop.runFrame(1.0f / 60.0f);
    renderer.beginFrame();
    renderer.render(*scene);
    renderer.drawUi(UiDrawList{});
    renderer.readPixels().writeJpeg(out, kJpegQuality);
    std::string error;
    if (!jpegpack::compactJpeg(out, error)) throw std::runtime_error(error);
    renderer.endFrame();
    Scene::setActive(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    using namespace deeper;
    if (argc < 5) {
        std::cerr << "usage: deeper_loadingshots DATA_DIR ASSET_DIR OUT_DIR shot.json...\n";
        return 2;
    }
    try {
        Log::setConsole(true);
        Assets::setDataRoot(argv[1]);
        Assets::setGeneratedRoot(argv[2]);
        Layers::useForDataFiles();
        registerAllTypes();
        const std::filesystem::path outDir = argv[3];
        std::filesystem::create_directories(outDir);
        Window window(WindowSettings{.title = "loading pictures",
                                     .width = kWidth,
                                     .height = kHeight,
                                     .resizable = false,
                                     .highDpi = false,
                                     .vsync = false,
                                     .fullscreen = false,
                                     .hidden = true});
        GlRenderer renderer(window);
        renderer.setPipeline(Assets::load<RenderPipelineSettings>("settings/pipeline.json"));
        PhysicsWorld physics;
        for (int i = 4; i < argc; ++i) {
            const std::string shot = argv[i];
            const std::string stem = std::filesystem::path(shot).stem().string();
            // A picture that changed form leaves no stale copy of the old one to ship.
            std::error_code ignored;
            std::filesystem::remove(outDir / (stem + ".png"), ignored);
            renderShot(renderer, shot, outDir / (stem + ".jpg"));
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "deeper_loadingshots: " << e.what() << "\n";
        return 1;
    }
}
