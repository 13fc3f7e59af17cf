/*
 * Runs a one-player world frame by frame against the input backend a test supplies. start must
 * come before anything that uses the player or button: it installs the backend, makes the loop
 * that polls input and steps physics, then builds the HUD and player and runs one frame. Tests
 * then add items, feed input, run frames and read the outcome back by item name.
 */
#include "ControlsBench.h"

#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"

namespace deeper::controlstest {

void ControlsBench::SetUp() {
    ItemBench::SetUp();
    // Input is static and shared by the tests, so state left by an earlier one is cleared here.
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
    // Polled with the fixed step, so input that changes over time advances equally each frame.
    hooks.pollInput = [] { Input::update(Time::fixedDeltaTime()); };
    hooks.physicsStep = [this](float dt) { world.step(dt); };
    hooks.scene = [this] { return scene.get(); };
    loop = std::make_unique<FrameLoop>(hooks);

    SceneObject& hud = scene->create("HUD");
    SceneObject& use = scene->create("use butt", &hud);
    // Button and player stay inactive until their references are filled in; both are switched on
    // together at the end.
    use.setActive(false);
    use.addComponent<ui::Image>();
    button = &use.addComponent<useButton>();
    button->text = &scene->create("Caption", &use).addComponent<ui::Label>();
    button->messageText = &scene->create("Message", &hud).addComponent<ui::Label>();
    SceneObject& p = scene->create("Player");
    p.setActive(false);
    p.transform().setPosition(Vec3{5.0f, 1.0f, 5.0f});
    player = &p.addComponent<testPlayer>();
    player->pcControl = true;
    SceneObject& eye = scene->create("Eye", &p);
    eye.transform().setLocalPosition(Vec3{0.0f, 0.6f, 0.0f});
    player->cam = &eye.addComponent<Camera>();
    player->hand = &scene->create("Hand", &eye);
    player->hand->transform().setLocalPosition(Vec3{0.2f, -0.15f, 0.6f});
    player->itemInHand = &scene->create("ItemInHand", &p);
    player->itemInHand->transform().setLocalPosition(Vec3{-0.25f, 0.35f, 0.4f});
    player->usableObjectsSearchRadius = 0.25f;
    use.setActive(true);
    p.setActive(true);
    frames(1);
}

throwable& ControlsBench::tool(const std::string& name) {
    SceneObject& o = scene->create(name, &room(0, 0));
    o.setActive(false);
    o.tag = "activeItem";
    o.transform().setPosition(Vec3{2.0f, 0.5f, 2.0f});
    o.addComponent<BoxCollider>().setSize(Vec3{0.1f});
    // Kinematic, so gravity does not move it.
    o.addComponent<PhysicsBody>().setKinematic(true);
    o.addComponent<MeshRenderer>().setSharedMaterial(std::make_shared<Material>("casing"));
    throwable& t = o.addComponent<throwable>();
    t.mapGen = gen;
    o.setActive(true);
    return t;
}

std::string ControlsBench::selected() const { return player->activeItem ? player->activeItem->name() : ""; }

// The held item is kept by the use button, not by the player's inventory.
std::string ControlsBench::inHand() const { return button->itemInHandScr ? button->itemInHandScr->name() : ""; }

} // namespace deeper::controlstest
