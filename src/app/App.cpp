#include "app/App.h"

#include "app/Registration.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/math/Random.h"

#include <chrono>
#include <iostream>

namespace deeper {

App::App(AppOptions options) : options_(std::move(options)) {}

void App::prepare() {
    Assets::setDataRoot(options_.dataDir);
#ifdef DEEPER_ASSET_DIR
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
#endif
    registerAllTypes();
    seed_ = options_.seed ? *options_.seed
                          : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::initState(seed_);
    Log::info("seed " + std::to_string(seed_));
}

int App::run() {
    prepare();
    return runHeadless();
}

int App::runHeadless() {
    Scene scene("boot");
    Scene::setActive(&scene);
    FrameLoop loop{FrameHooks{}};
    const int frames = options_.frames > 0 ? options_.frames : 600;
    loop.runFixed(frames);
    std::cout << "DEEPER host ran " << frames << " frames headless (" << Time::time() << " s of game time, "
              << Time::physicsStepCount() << " physics steps), seed " << seed_ << ".\n";
    return 0;
}

} // namespace deeper
