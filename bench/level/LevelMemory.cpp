// level_memory [LEVELS] [MODE]: builds LEVELS facility levels (default 100) one
// after another in one process and prints, every tenth level, the heap in use,
// the live objects and components (handles), the scene's objects and the physics
// world's colliders, each taken once the level is gone. A level that leaves
// something behind shows as a figure that climbs; the heap should settle once the
// first levels have filled the asset caches. MODE "regen" (default) regenerates the
// map in the same scene, as the seed sweep does; "reload" loads the level scene
// anew for each level, as the elevator does in the game.
#include "app/Registration.h"
#include "level/mapGenerator.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <malloc.h>

namespace deeper {
namespace {

constexpr int kLevels = 11;

double heapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void report(long level, size_t objects, const PhysicsWorld& world) {
    std::printf("%6ld %10.1f %10u %10zu %10zu\n", level, heapMegabytes(), liveHandleCount(), objects,
                world.colliderCount());
    std::fflush(stdout);
}

std::unique_ptr<Scene> loadLevelScene() {
    std::unique_ptr<Scene> scene = loadSceneFile("scenes/level.json");
    Scene::setActive(scene.get());
    auto* gen = scene->find("Map")->getComponent<mapGenerator>();
    gen->GenNewMap = false;
    scene->runStarts();
    return scene;
}

void buildLevel(mapGenerator& gen, long i) {
    mapGenerator::difficulty = static_cast<int>(i % kLevels);
    Random::initState(static_cast<uint32_t>(1000003u * static_cast<uint32_t>(i) + 17u));
    gen.GenMap();
}

void regenerate(long levels, PhysicsWorld& world) {
    std::unique_ptr<Scene> scene = loadLevelScene();
    auto* gen = scene->find("Map")->getComponent<mapGenerator>();
    const std::vector<Ref<SceneObject>> monsters = gen->monster;
    report(0, scene->objectCount(), world);
    for (long i = 1; i <= levels; ++i) {
        gen->monster = monsters;
        buildLevel(*gen, i);
        gen->deleteOldLevel();
        scene->flushDestroys();
        if (i % 10 == 0 || i == 1) report(i, scene->objectCount(), world);
    }
    Scene::setActive(nullptr);
}

void reload(long levels, PhysicsWorld& world) {
    for (long i = 1; i <= levels; ++i) {
        std::unique_ptr<Scene> scene = loadLevelScene();
        buildLevel(*scene->find("Map")->getComponent<mapGenerator>(), i);
        scene->runStarts();
        Scene::setActive(nullptr);
        scene.reset();
        if (i % 10 == 0 || i == 1) report(i, 0, world);
    }
}

} // namespace
} // namespace deeper

int main(int argc, char** argv) {
    using namespace deeper;
    const long levels = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100L;
    const bool reloading = argc > 2 && std::strcmp(argv[2], "reload") == 0;
    Log::setConsole(false);
    registerAllTypes();
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    PhysicsWorld world;
    std::printf(" level    heap MB    handles    objects  colliders\n");
    if (reloading) {
        reload(levels, world);
    } else {
        regenerate(levels, world);
    }
    mapGenerator::difficulty = 0;
    return 0;
}
