// Frame time of five rooms' worth of geometry and 16 lights at 1280 × 720, by
// render scale and sample count, with each room's parts drawn one by one or merged,
// and with the lamps lighting as far as their range or kept to their rooms (as the
// game keeps its lamps). Under Mesa's software renderer here; on a phone the same
// frame runs on its GPU.
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace deeper {
namespace {

// Five rooms of 8 × 8 × 3 in a row, joined by door gaps: floor, ceiling, walls
// in pieces around the doors, crates, pipes and a lamp with its glowing bulb.
// Three lamps in each room, plus the player's flickering lighter: 16 lights.
class FiveRooms {
public:
    FiveRooms() {
        concrete_ = std::make_shared<Material>("concrete");
        concrete_->setColor(Color{0.55f, 0.55f, 0.5f, 1.0f});
        metal_ = std::make_shared<Material>("metal");
        metal_->setColor(Color{0.4f, 0.42f, 0.45f, 1.0f});
        bulb_ = std::make_shared<Material>("white light");
        bulb_->setColor("_EmissionColor", Color{1.0f, 0.9f, 0.7f, 1.0f});
        bulb_->enableKeyword("_EMISSION");
        floor_ = Mesh::box({8.0f, 0.2f, 8.0f});
        wall_ = Mesh::box({3.0f, 3.0f, 0.2f});
        lintel_ = Mesh::box({2.0f, 0.6f, 0.2f});
        crate_ = Mesh::box(Vec3(0.8f));
        pipe_ = Mesh::cylinder(0.1f, 8.0f, 12);
        lamp_ = Mesh::capsule(0.12f, 0.5f, 12, 3);

        for (int room = 0; room < 5; ++room) {
            const float z = static_cast<float>(room) * 8.0f;
            room_ = &scene.create("Room " + std::to_string(room));
            parts_.clear();
            add(floor_, concrete_, {0, -0.1f, z});
            add(floor_, concrete_, {0, 3.1f, z});
            for (float side : {-1.0f, 1.0f}) {
                // Side walls: two pieces and a lintel around a door gap.
                for (float part : {-2.5f, 2.5f}) add(wall_, concrete_, {side * 4.0f, 1.5f, z + part}, {0, 90, 0});
                add(lintel_, concrete_, {side * 4.0f, 2.7f, z}, {0, 90, 0});
                // Front and back walls: the same, the gap on the corridor axis.
                for (float part : {-2.5f, 2.5f}) add(wall_, concrete_, {part, 1.5f, z + side * 4.0f});
                add(lintel_, concrete_, {0, 2.7f, z + side * 4.0f});
            }
            for (int c = 0; c < 6; ++c) {
                const int layer = c / 3; // three crates to a layer
                add(crate_, metal_,
                    {-3.0f + 1.1f * static_cast<float>(c % 3), 0.4f + 0.8f * static_cast<float>(layer), z + 2.8f});
            }
            add(pipe_, metal_, {3.5f, 2.8f, z}, {90, 0, 0});
            add(pipe_, metal_, {-3.5f, 2.8f, z}, {90, 0, 0});
            for (int l = 0; l < 3; ++l) {
                const Vec3 at{-2.5f + 2.5f * static_cast<float>(l), 2.9f, z};
                add(lamp_, bulb_, at, {90, 0, 0});
                auto& o = scene.create("Lamp light");
                o.transform().setPosition(at - Vec3(0, 0.1f, 0));
                o.transform().setEulerAngles({90, 0, 0});
                auto& light = o.addComponent<Light>();
                light.intensity = 6.0f;
                light.range = 6.0f;
                light.spotAngle = 100.0f;
                light.innerSpotAngle = 60.0f;
                lamps_.push_back({&light, Aabb{{0.0f, 1.5f, z}, {4.0f, 2.0f, 4.0f}}});
            }
            StaticBatch::combine(*room_, parts_);
            for (MeshRenderer* part : parts_) separate_.push_back(part);
            for (Transform* child : room_->transform().children()) {
                if (child->object().name == "Static batch")
                    merged_.push_back(child->object().getComponent<MeshRenderer>());
            }
        }
        auto& player = scene.create("Player camera");
        player.transform().setPosition({0.5f, 1.6f, -2.5f});
        player.transform().setEulerAngles({5, 8, 0});
        player.addComponent<Camera>().farClipPlane = 60.0f;
        auto& lighter = scene.create("Lighter", &player);
        lighter.transform().setLocalPosition({-0.3f, -0.3f, 0.5f});
        auto& flame = lighter.addComponent<Light>();
        flame.type = Light::Type::Point;
        flame.color = Color{1.0f, 0.62f, 0.3f, 1.0f};
        flame.intensity = 2.0f;
        flame.range = 5.0f;
        flame.flickerAmount = 0.3f;
    }

    // Each room's standing parts merged per material (as the room tool writes the
    // game's rooms), or every part drawn on its own.
    void setMerged(bool merged) {
        for (MeshRenderer* r : separate_) r->setEnabled(!merged);
        for (MeshRenderer* r : merged_) r->setEnabled(merged);
    }
    size_t renderers(bool merged) const { return merged ? merged_.size() : count_; }
    void keepLampsToRooms(bool kept) {
        for (Lamp& lamp : lamps_) lamp.light->reach = kept ? std::optional<Aabb>(lamp.room) : std::nullopt;
    }
    Scene scene{"five rooms"};

private:
    void add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vec3 position,
             Vec3 euler = Vec3(0.0f)) {
        auto& o = scene.create("Part", room_);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = AssetRef<Mesh>(mesh);
        r.setSharedMaterial(material);
        parts_.push_back(&r);
        ++count_;
    }

    std::shared_ptr<Material> concrete_, metal_, bulb_;
    std::shared_ptr<Mesh> floor_, wall_, lintel_, crate_, pipe_, lamp_;
    size_t count_ = 0;
    SceneObject* room_ = nullptr;
    std::vector<MeshRenderer*> parts_;    // the room being built
    std::vector<MeshRenderer*> separate_; // every part
    std::vector<MeshRenderer*> merged_;   // every room's merged meshes
    struct Lamp {
        Light* light;
        Aabb room;
    };
    std::vector<Lamp> lamps_;
};

struct BenchContext {
    BenchContext() : window(settings()), renderer(window) {}
    static WindowSettings settings() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.vsync = false;
        s.hidden = true;
        s.resizable = false;
        s.highDpi = false;
        return s;
    }
    Window window;
    GlRenderer renderer;
    FiveRooms rooms;
};

BenchContext& context() {
    static BenchContext c;
    return c;
}

void BM_FrameFiveRoomsSixteenLights(benchmark::State& state) {
    BenchContext& c = context();
    c.renderer.pipeline()->setRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    c.renderer.pipeline()->setMsaaSampleCount(static_cast<int>(state.range(1)));
    const bool merged = state.range(2) != 0;
    c.rooms.setMerged(merged);
    c.rooms.keepLampsToRooms(state.range(3) != 0);
    UiDrawList ui;
    for (auto _ : state) {
        c.renderer.beginFrame();
        c.renderer.render(c.rooms.scene);
        c.renderer.drawUi(ui);
        c.renderer.endFrame();
        glFinish(); // count the GPU's work, not just its queueing
    }
    // DEEPER_BENCH_PNG=dir writes each configuration's last frame there, to look at.
    if (const char* dir = std::getenv("DEEPER_BENCH_PNG")) {
        c.renderer.beginFrame();
        c.renderer.render(c.rooms.scene);
        c.renderer.writeScreenshot(std::string(dir) + "/five_rooms_" + std::to_string(state.range(0)) + "_" +
                                   std::to_string(state.range(1)) + "_" + std::to_string(state.range(2)) + "_" +
                                   std::to_string(state.range(3)) + ".png");
        c.renderer.endFrame();
    }
    const RenderStats& s = c.renderer.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["lights"] = s.lightsUsed;
    state.counters["lightsPerDraw"] = s.lightsPerDraw;
    state.counters["renderers"] = static_cast<double>(c.rooms.renderers(merged));
    state.SetLabel("scene " + std::to_string(s.sceneSize.x) + "x" + std::to_string(s.sceneSize.y) + ", " +
                   std::to_string(s.samples) + " samples");
}
BENCHMARK(BM_FrameFiveRoomsSixteenLights)
    ->ArgNames({"scale%", "msaa", "merged", "kept"})
    ->Args({100, 0, 0, 0})
    ->Args({100, 0, 1, 0})
    ->Args({100, 0, 1, 1})
    ->Args({50, 0, 1, 0})
    ->Args({100, 4, 1, 0})
    ->Args({50, 4, 1, 0})
    ->Args({50, 4, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
