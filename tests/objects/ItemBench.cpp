/*
 * Builds the small world the object tests run in: a scene with a 3 by 3 grid of rooms, a floor,
 * and a frame loop that advances by the fixed step when a test asks for it. Time, layers, audio
 * and the active scene are global, so they are set up afresh before the world is built and
 * released or reset afterwards as needed. The helpers add blocks, items and lamps whose clips are
 * generated in memory, so no sound files or audio hardware are needed.
 */
#include "ItemBench.h"

#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "objects/throwable.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Light.h"

namespace deeper::objecttest {

void ItemBench::SetUp() {
    Time::reset();
    Layers::reset();
    AudioEngine::startWith(std::make_unique<NullAudioDevice>());
    scene = std::make_unique<Scene>("items");
    Scene::setActive(scene.get());
    gen = &scene->create("Map").addComponent<mapGenerator>();
    gen->createGrid(3);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            SceneObject& r = scene->create("Room " + std::to_string(x) + "," + std::to_string(y), &gen->object());
            // Cell x runs along world x and cell y along world z, so cell (2, 1) stands at (2 *
            // cellSize, 0, cellSize).
            r.transform().setPosition(
                Vec3{static_cast<float>(x) * gen->cellSize, 0.0f, static_cast<float>(y) * gen->cellSize});
            gen->cellAt(x, y)->connectedRoom = r;
        }
    }
    // Centred half a unit below zero and one unit thick, so its top lies at y = 0.
    block("Floor", Vec3{10.0f, -0.5f, 10.0f}, Vec3{30.0f, 1.0f, 30.0f});
    FrameHooks hooks;
    hooks.physicsStep = [this](float dt) { world.step(dt); };
    hooks.render = [] { AudioEngine::update(); };
    hooks.scene = [this] { return scene.get(); };
    loop = std::make_unique<FrameLoop>(hooks);
}

void ItemBench::TearDown() {
    // The active pointer is cleared first so that it never refers to a destroyed scene, and the
    // audio engine shuts down after the scene so that sources are destroyed while it still runs.
    Scene::setActive(nullptr);
    scene.reset();
    LightDrawOptimizer::WorkingLights.clear();
    AudioEngine::shutdown();
    Layers::reset();
}

void ItemBench::frames(int n) { loop->runFixed(n, Time::fixedDeltaTime()); }

// The condition is tested after each frame, not before the first, so one that already holds gives
// 1 and not 0; -1 means the limit ran out.
int ItemBench::framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
        frames(1);
        if (done()) return i;
    }
    return -1;
}

SceneObject& ItemBench::room(int x, int y) const { return *gen->cellAt(x, y)->connectedRoom; }

SceneObject& ItemBench::block(const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = scene->create(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

std::shared_ptr<AudioClip> ItemBench::clip(double seconds) {
    PcmData pcm;
    pcm.sampleRate = 8000;
    // A clip of 0.5 seconds gets 0.5 * 8000 = 4000 zero samples, which is silence of the right
    // length.
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate), 0);
    return std::make_shared<AudioClip>(std::move(pcm));
}

throwable& ItemBench::item(const std::string& name, Vec3 position, bool frozen, Vec3 size) {
    // The item becomes a child of the room its position falls in, so the position must lie within
    // the 3 by 3 grid.
    const IVec2 at = gen->positionToCell(position);
    SceneObject& o = scene->create(name, &room(at.x, at.y));
    o.tag = "throwable";
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    auto& body = o.addComponent<PhysicsBody>();
    body.setMass(0.5f);
    body.setKinematic(frozen);
    auto& source = o.addComponent<AudioSource>();
    source.setPlayOnAwake(false);
    auto& scr = o.addComponent<throwable>();
    scr.fallSounds.emplace_back(clip(0.5));
    scr.mapGen = gen;
    return scr;
}

LightScr& ItemBench::lamp(Vec3 position, bool unbreakable) {
    SceneObject& o = block("Lamp", position, Vec3{0.6f, 0.1f, 0.6f});
    o.tag = "light";
    auto& light = o.addComponent<Light>();
    o.addComponent<AudioSource>().setPlayOnAwake(false);
    auto& scr = o.addComponent<LightScr>();
    scr.lighter = &light;
    scr.unbreakable = unbreakable;
    scr.breakSounds.emplace_back(clip(1.0));
    return scr;
}

} // namespace deeper::objecttest
