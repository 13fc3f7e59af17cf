/*
 * Builds a small level around the player prefab and advances it frame by frame. The constructor
 * prepares process-wide state (assets, clock, random seed, input, audio, active scene) before it
 * creates objects, and the destructor takes the input, audio and active scene down again, so only
 * one world may exist at a time. Tests queue input for a frame number and then call run.
 */
#include "PlayerWorld.h"

#include "app/Registration.h"
#include "lighting/LightDrawOptimizer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "player/ItemSoundsLibrary.h"
#include "player/testPlayer.h"

#include <string>

namespace deeper::playertest {

namespace {
// The asset roots and type registration last for the whole process, so only the first world sets
// them.
void prepareOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    registerAllTypes();
}
} // namespace

PlayerWorld::PlayerWorld(Vec3 spawn) : input_(std::make_shared<ScriptedInput>()) {
    prepareOnce();
    Time::reset();
    Random::initState(7);
    Input::reset();
    Input::install(input_);
    AudioEngine::start(AudioEngine::Options{false, {}});
    Scene::setActive(&scene_);
    LightDrawOptimizer::WorkingLights.clear();
    // Centred at -0.5 with a height of 1, so the walking surface lies at y = 0.
    box(Vec3{0.0f, -0.5f, 0.0f}, Vec3{40.0f, 1.0f, 40.0f});
    SceneObject& sounds = scene_.create("Item sounds");
    sounds.addComponent<AudioSource>();
    auto& library = sounds.addComponent<ItemSoundsLibrary>();
    library.papersSounds.resize(2);
    library.papersSounds[0].load("sounds/paper_rustle_1.ogg");
    library.papersSounds[1].load("sounds/paper_rustle_2.ogg");
    const auto prefab = Assets::load<Prefab>("prefabs/player.json");
    // The identity rotation faces the player along +z, where tests place what it should walk into.
    // The scene owns the object; player_ only points to it.
    player_ = Instantiate(*prefab, scene_, spawn, Quat{1.0f, 0.0f, 0.0f, 0.0f}).getComponent<testPlayer>();
    FrameHooks hooks;
    hooks.pollInput = [] { Input::update(Time::deltaTime()); };
    hooks.physicsStep = [this](float dt) { physics_.step(dt); };
    hooks.scene = [this] { return &scene_; };
    loop_ = std::make_unique<FrameLoop>(hooks);
}

PlayerWorld::~PlayerWorld() {
    // Goes first because its hooks reach physics_ and scene_ through this.
    loop_.reset();
    Scene::setActive(nullptr);
    AudioEngine::shutdown();
    Input::install(nullptr);
    Input::reset();
}

Vec3 PlayerWorld::position() const { return player_->transform().position(); }

void PlayerWorld::run(int frames) {
    for (int i = 0; i < frames; ++i) {
        loop_->runFrame(kFrame);
        // Raised after the frame, so between runs frame() names the next frame to run.
        ++frame_;
    }
}

void PlayerWorld::settle() {
    for (int i = 0; i < 120; ++i) {
        run(1);
        const CharacterBody* body = player_->chrContr.get();
        if (body && body->isGrounded() && player_->fallSpeed == 0.0f) return;
    }
}

SceneObject& PlayerWorld::box(Vec3 centre, Vec3 size) {
    SceneObject& ground = scene_.create("Ground");
    ground.transform().setPosition(centre);
    ground.addComponent<BoxCollider>().setSize(size);
    return ground;
}

} // namespace deeper::playertest
