#pragma once

#include "level/mapGenerator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace deeper {
class throwable;
class LightScr;
class testPlayer;
class useButton;
} // namespace deeper

namespace deeper::objecttest {

// A small real world for the items: a scene with a generator on "Map" whose 3 x 3
// grid holds a plain room object per cell (all shown), a floor under the middle
// of the grid, a physics world stepped by the frame loop at the host's fixed step
// and the silent sound device, so sources play and end as they would.
class ItemBench : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of 0.02 s: exactly one physics step.
    void frames(int n);
    // Runs frames until done holds; returns how many it took, or -1 after limit.
    int framesUntil(const std::function<bool()>& done, int limit = 1000);

    SceneObject& room(int x, int y) const;
    // A standing box collider.
    SceneObject& block(const std::string& name, Vec3 position, Vec3 size);
    // A loose box item with a body (dynamic unless frozen), a sound source and
    // one fall sound, under the room of the cell at position.
    throwable& item(const std::string& name, Vec3 position, bool frozen = false, Vec3 size = Vec3{0.4f});
    // A ceiling lamp tagged "light" with its light and a break sound.
    LightScr& lamp(Vec3 position, bool unbreakable);

    // A player at (5, 1, 5) looking along +z (camera, throwing hand, left-hand
    // holder) and the use button with its caption and message line; desktop puts the
    // player on keyboard-and-mouse controls, else on touch. Runs one frame.
    struct PlayerParts {
        testPlayer* player = nullptr;
        useButton* button = nullptr;
    };
    PlayerParts addPlayer(bool desktop);
    // The object of an item lying frozen in the first room, not yet taken (collider,
    // kinematic body, renderer), inactive until the caller has added its item.
    SceneObject& lyingItem(const std::string& name, const std::string& tag);

    static std::shared_ptr<AudioClip> clip(double seconds);

    PhysicsWorld world;
    std::unique_ptr<Scene> scene;
    mapGenerator* gen = nullptr;
    std::unique_ptr<FrameLoop> loop;
};

} // namespace deeper::objecttest
