#pragma once

#include "platform/core/Behaviour.h"

namespace deeper {

class CharacterBody;

// A free-flying camera for looking at a generated level before the player
// exists. It stands in for the player: the generator spawns it as the level's
// player, it names its object "Player" and carries the tag "entity", so doors
// open for it and rooms show and hide around it. Its capsule collides with the
// facility, so it flies through doorways and not through walls.
//
// The body turns about the vertical only; the child "Eye" (the camera) pitches.
// Keys: W A S D (or the arrows) fly, Q and E sink and rise, Left Shift is fast,
// the mouse looks while the right button is held (or always, once M is pressed).
class InspectionCamera final : public Behaviour {
public:
    const char* typeName() const override { return "InspectionCamera"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    float speed = 4.0f;      // world units per second
    float fastFactor = 3.0f; // with Left Shift
    float lookSpeed = 1.2f;  // degrees per unit of "Mouse X" / "Mouse Y"

private:
    void look();
    void fly();

    CharacterBody* body_ = nullptr;
    Transform* eye_ = nullptr; // pitches; the body only turns about the vertical
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    bool mouseLook_ = false;
};

} // namespace deeper
