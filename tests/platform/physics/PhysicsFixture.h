#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBodyHit.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deeper::testing {

// Writes every physics event its object receives into a shared journal as
// "<own name> <event> <other name>".
class EventLog : public Behaviour {
public:
    explicit EventLog(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    const char* typeName() const override { return "EventLog"; }

    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onContactBegin(const Collision& c) override {
        note("begin", *c.collider);
        lastBegin = c;
    }
    void onContactEnd(const Collision& c) override { note("end", *c.collider); }
    void onCharacterBodyHit(const CharacterBodyHit& hit) override { hits.push_back(hit); }

    Collision lastBegin;
    std::vector<CharacterBodyHit> hits;

private:
    void note(const char* what, Collider& other) {
        if (journal_) journal_->push_back(name() + " " + what + " " + other.name());
    }
    std::vector<std::string>* journal_;
};

// A small real world: a scene, a physics world stepped by the frame loop at the
// host's fixed step, and helpers that build boxes.
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        Layers::reset();
        Scene::setActive(&scene);
    }
    void TearDown() override { Layers::reset(); }

    // One frame of 0.02 s: exactly one physics step.
    void frames(int n) { loop.runFixed(n, Time::fixedDeltaTime()); }

    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, int layer = 0, SceneObject* parent = nullptr) {
        SceneObject& o = scene.create(name, parent);
        o.layer = layer;
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    // An event log writing into the fixture's journal.
    EventLog& logOn(SceneObject& o) {
        return static_cast<EventLog&>(o.addComponent(std::make_unique<EventLog>(&journal)));
    }

    std::vector<std::string> journal; // outlives the scene, whose teardown may still write to it
    PhysicsWorld world;
    Scene scene;
    FrameLoop loop{FrameHooks{nullptr, [this](float dt) { world.step(dt); }, nullptr, nullptr, nullptr}};
};

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace deeper::testing
