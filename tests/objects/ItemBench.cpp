/*
 * Builds and tears down the scene that item tests run in, and makes the objects they need. SetUp
 * resets the global services, then fills a scene with the grid, its rooms and a floor, and hooks
 * that scene and the physics world to a frame loop. The builder methods add to this scene and
 * return references or pointers that it owns, so none may be kept past TearDown. SetUp must have
 * run before any builder is called.
 */
#include "ItemBench.h"

#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"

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
            r.transform().setPosition(
                Vec3{static_cast<float>(x) * gen->cellSize, 0.0f, static_cast<float>(y) * gen->cellSize});
            gen->cellAt(x, y)->connectedRoom = r;
        }
    }
    // Centred half a unit below zero with a height of 1, so its top lies exactly at y = 0; it
    // spans -5 to 25 in x and z.
    block("Floor", Vec3{10.0f, -0.5f, 10.0f}, Vec3{30.0f, 1.0f, 30.0f});
    FrameHooks hooks;
    hooks.physicsStep = [this](float dt) { world.step(dt); };
    hooks.render = [] { AudioEngine::update(); };
    hooks.scene = [this] { return scene.get(); };
    loop = std::make_unique<FrameLoop>(hooks);
}

void ItemBench::TearDown() {
    // The order matters: the active pointer is cleared before its scene dies, and the scene's
    // sound sources go while the audio engine is still running. The list of working lights is
    // static, so it is emptied to keep lamps from leaking into the next test.
    Scene::setActive(nullptr);
    scene.reset();
    LightDrawOptimizer::WorkingLights.clear();
    AudioEngine::shutdown();
    Layers::reset();
}

void ItemBench::frames(int n) { loop->runFixed(n, Time::fixedDeltaTime()); }

int ItemBench::framesUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested only after a frame, so one that already holds still returns 1, and a
    // limit of 0 returns -1 without running anything.
    for (int i = 1; i <= limit; ++i) {
        frames(1);
        if (done()) return i;
    }
    return -1;
}

// Both coordinates must lie within 0 to 2, since rooms are connected only to those cells.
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
    // Silence at 8000 samples a second: 0.5 s gives 4000 zeros. A fraction of a sample is cut off.
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate), 0);
    return std::make_shared<AudioClip>(std::move(pcm));
}

throwable& ItemBench::item(const std::string& name, Vec3 position, bool frozen, Vec3 size) {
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
    // Added last, so the collider, body and sound source are already on the object when the item's
    // script looks for its components.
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

ItemBench::PlayerParts ItemBench::addPlayer(bool desktop) {
    SceneObject& hud = scene->create("HUD");
    SceneObject& use = scene->create("use butt", &hud);
    // The button and, further down, the player stay inactive while they are wired up. Their
    // references are thus in place when they are activated, and the closing frame runs on a
    // complete pair.
    use.setActive(false);
    use.addComponent<ui::Image>();
    PlayerParts parts;
    parts.button = &use.addComponent<useButton>();
    parts.button->text = &scene->create("Caption", &use).addComponent<ui::Label>();
    parts.button->messageText = &scene->create("Message", &hud).addComponent<ui::Label>();
    SceneObject& p = scene->create("Player");
    p.setActive(false);
    p.transform().setPosition(Vec3{5.0f, 1.0f, 5.0f});
    testPlayer* player = &p.addComponent<testPlayer>();
    player->pcControl = desktop;
    SceneObject& eye = scene->create("Eye", &p);
    eye.transform().setLocalPosition(Vec3{0.0f, 0.6f, 0.0f});
    player->cam = &eye.addComponent<Camera>();
    player->hand = &scene->create("Hand", &eye);
    player->hand->transform().setLocalPosition(Vec3{0.2f, -0.15f, 0.6f});
    player->itemInHand = &scene->create("ItemInHand", &p);
    // Hangs from the player and not from the eye, so the camera's pitch does not carry it along as
    // it does the throwing hand.
    player->itemInHand->transform().setLocalPosition(Vec3{-0.25f, 0.35f, 0.4f}); // left, below the eye
    player->usableObjectsSearchRadius = 0.25f;
    use.setActive(true);
    p.setActive(true);
    parts.player = player;
    frames(1);
    return parts;
}

// Items made here share one spot, which works because their bodies are kinematic and do not push
// each other apart. The caller must add its item script and then activate the object.
SceneObject& ItemBench::lyingItem(const std::string& name, const std::string& tag) {
    SceneObject& o = scene->create(name, &room(0, 0));
    o.setActive(false);
    o.tag = tag;
    o.transform().setPosition(Vec3{2.0f, 0.5f, 2.0f});
    o.addComponent<BoxCollider>().setSize(Vec3{0.1f});
    o.addComponent<PhysicsBody>().setKinematic(true);
    o.addComponent<MeshRenderer>().setSharedMaterial(std::make_shared<Material>("casing"));
    return o;
}

} // namespace deeper::objecttest
