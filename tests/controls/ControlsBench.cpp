/*
 * Drives a player in the items' world through a frame loop fed by whichever input backend the test
 * passes in. Both name queries read the player and button that start stores, so start has to run
 * before them.
 */
#include "ControlsBench.h"

#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/testPlayer.h"

namespace deeper::controlstest {

void ControlsBench::SetUp() {
    ItemBench::SetUp();
    Input::reset();
}

void ControlsBench::TearDown() {
    Input::install(nullptr);
    Input::reset();
    ItemBench::TearDown();
}

void ControlsBench::start(std::shared_ptr<InputBackend> backend) {
    Input::install(std::move(backend));
    FrameHooks hooks;
    hooks.pollInput = [] { Input::update(Time::fixedDeltaTime()); };
    hooks.physicsStep = [this](float dt) { world.step(dt); };
    hooks.scene = [this] { return scene.get(); };
    loop = std::make_unique<FrameLoop>(hooks);

    const PlayerParts parts = addPlayer(true);
    player = parts.player;
    button = parts.button;
}

throwable& ControlsBench::tool(const std::string& name) {
    SceneObject& o = lyingItem(name, "activeItem");
    throwable& t = o.addComponent<throwable>();
    // Set before setActive, so the component goes active with its generator in place.
    t.mapGen = gen;
    o.setActive(true);
    return t;
}

// Empty when nothing is selected, so tests can compare names without a null check.
std::string ControlsBench::selected() const { return player->activeItem ? player->activeItem->name() : ""; }

std::string ControlsBench::inHand() const { return button->itemInHandScr ? button->itemInHandScr->name() : ""; }

} // namespace deeper::controlstest
