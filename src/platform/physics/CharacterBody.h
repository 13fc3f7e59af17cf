#pragma once

#include "platform/physics/CharacterBodyHit.h"
#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

class btConvexShape;

namespace deeper {

// What a character body's move ran into, as bits of the value move() returns.
struct CollisionFlags {
    static constexpr int None = 0;
    static constexpr int Sides = 1;
    static constexpr int Above = 2;
    static constexpr int Below = 4;
};

// An upright capsule that the game moves by displacements, the way the player
// and the monsters walk. A move collides and slides along what it meets, keeps
// a skin of `skinWidth` between the capsule and the geometry, climbs steps up
// to `stepOffset` and slopes up to `slopeLimit` degrees, and reports each
// collider it ran into to the behaviours on its object (onCharacterBodyHit).
// It is a collider too: rays, triggers and dynamic bodies meet the capsule.
class CharacterBody : public Collider {
public:
    CharacterBody() = default;

    const char* typeName() const override { return "CharacterBody"; }

    // Moves by the displacement; returns CollisionFlags bits. Does nothing while
    // the body is disabled or out of the world. A non-finite motion is refused
    // with a failure.
    int move(Vec3 motion);
    // Touching walkable ground at the end of the last move.
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    // The last move's displacement per second of that frame.
    Vec3 velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset) { stepOffset_ = offset; }
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width);

    void visitFields(FieldVisitor& v) override;
    std::unique_ptr<btCollisionShape> createShapeInternal(Vec3 scale) override;
    bool canBeCarriedInternal() const override { return false; }
    // Upright whatever the object's rotation.
    void worldPoseInternal(Vec3& position, Quat& rotation) const override;

private:
    struct Sweep;
    Sweep sweep(Vec3 from, Vec3 motion);
    Vec3 depenetrate(Vec3 at);
    Vec3 slide(Vec3 at, Vec3 motion, bool sidePass, int& flags);
    Vec3 fall(Vec3 at, float length, float probe, int& flags);
    int classify(Vec3 normal) const;
    Vec3 runMove(Vec3 start, Vec3 motion, bool allowStep, int& flags);
    void noteHit(const Sweep& hit, Vec3 direction, float length);
    btConvexShape& sweepShape();

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f; // degrees
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;

    // Runtime state; a copy starts without it.
    bool grounded_ = false;
    int flags_ = CollisionFlags::None;
    Vec3 velocity_{0.0f};
    std::vector<CharacterBodyHit> hits_;
    std::shared_ptr<btConvexShape> sweepShape_; // the capsule grown by the skin
    Vec3 sweepScale_{0.0f};
};

} // namespace deeper
