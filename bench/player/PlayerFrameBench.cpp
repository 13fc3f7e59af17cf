// What the player costs a phone every frame: the player's own update (input,
// stamina, gravity, one character-body move, looking, the bob, the use-target
// search) and the lighting computation over 32 registered lamps, culling pass
// included. The player runs with the lighter lit across a large floor.
#include "PlayerWorld.h"

#include "lighting/LightDrawOptimizer.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <benchmark/benchmark.h>

namespace deeper {
namespace {

constexpr int kLights = 32;

void BM_PlayerAndLightingFrame(benchmark::State& state) {
    playertest::PlayerWorld world;
    world.box(Vec3{0.0f, -0.5f, 0.0f}, Vec3{400.0f, 1.0f, 400.0f});
    world.settle();
    Scene& scene = world.scene();
    LightDrawOptimizer::WorkingLights.clear();
    // Lamps on a grid around the player, some ahead, some behind, as five rooms hold them.
    for (int i = 0; i < kLights; ++i) {
        SceneObject& lamp = scene.create("Lamp");
        const int row = i / 8; // eight lamps to a row
        lamp.transform().setPosition(
            world.position() + Vec3{static_cast<float>(i % 8 - 4) * 2.5f, 2.3f, static_cast<float>(row - 2) * 2.5f});
        lamp.transform().setRotation(angleAxis(90.0f, Vec3{1.0f, 0.0f, 0.0f})); // shining down
        Light& l = lamp.addComponent<Light>();
        l.range = 6.5f;
        l.spotAngle = 150.0f;
        l.innerSpotAngle = 95.0f;
        l.intensity = 6.0f;
        LightDrawOptimizer::WorkingLights.emplace_back(l);
    }
    LightDrawOptimizer& lighting = scene.create("Lighting").addComponent<LightDrawOptimizer>();
    lighting.optimize = true;
    testPlayer& player = world.player();
    player.lighter->setEnabled(true);
    world.input().keyDown(world.frame(), KeyCode::W);
    world.input().keyDown(world.frame(), KeyCode::LeftShift);
    world.run(2);
    const Vec3 start = world.position();

    for (auto _ : state) {
        if (glm::length(world.position() - start) > 100.0f) {
            // Back to the lamps before the floor ends (untimed, once every half a minute of running).
            state.PauseTiming();
            player.transform().setPosition(start);
            state.ResumeTiming();
        }
        Time::beginFrame(playertest::PlayerWorld::kFrame);
        Input::update(playertest::PlayerWorld::kFrame);
        player.update();
        lighting.update();
        benchmark::DoNotOptimize(LightDrawOptimizer::PlayerLighting);
    }
    state.counters["lights"] = static_cast<double>(LightDrawOptimizer::WorkingLights.size());
    LightDrawOptimizer::WorkingLights.clear();
}
BENCHMARK(BM_PlayerAndLightingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
