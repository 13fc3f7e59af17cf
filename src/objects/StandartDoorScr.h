#pragma once

#include "level/SwingingDoor.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {

class AudioSource;

// A hinged door (tag "door") moved by the player alone: walking into it pushes it,
// holding the use button on it pulls it. Pushes become a speed the door eases
// towards; the leaf swings about its local z axis between 0 (closed) and MaxAngle.
// A push fades by itself towards a slow closing drift of 1 degree per second, so a
// door left half open creeps shut. It creaks when it starts to move from rest and
// bangs, louder for a harder hit, when it slams against either stop.
//
//   at rest   impuls == 0                       a push or pull
//   swinging  impuls != 0, 0 <= angle < Max     the next angle passes a stop (bang)
class StandartDoorScr : public Behaviour, public SwingingDoor {
public:
    const char* typeName() const override { return "StandartDoorScr"; }
    const SceneObject* swungLeaf() const override { return doorTransform.get(); }
    float openingAngle() const override { return MaxAngle; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDisable() override;

    // A body moving along dir walks into the door: the leaf's free edge swings
    // along dir, away from the body.
    void addImpuls(Vec3 dir, float power);
    // A pull towards pos (the player holding the use button): the leaf swings
    // towards it. Returns the side measure of the pull, which tells how far the
    // door pushes the player back.
    float addImpuls(const SceneObject& pos, float power);
    // The leaf's local y axis in the world: the way the leaf's face looks.
    Vec3 getResistVect() const;
    void DoorBang(float impuls);
    void openStartAudio();

    // Below this speed (degrees per second) a door reaching a stop is silent; the
    // bang is at full volume from kFullBangSpeed up.
    static constexpr float kSilentSpeed = 15.0f;
    static constexpr float kFullBangSpeed = 40.0f;

    // Scene data.
    std::vector<AssetRef<AudioClip>> openStartSounds;
    std::vector<AssetRef<AudioClip>> openBangSounds;
    Ref<SceneObject> doorTransform; // the leaf
    float MaxAngle = 0.0f;          // degrees, fully open
    float doorOpenSpeed = 0.0f;     // how strongly pushes turn into speed

    Ref<AudioSource> src;
    float angle = 0.0f;      // degrees, 0 closed
    float impuls = 0.0f;     // degrees per second the door tends to
    float realImpuls = 0.0f; // degrees per second it turns now
    bool idle = false;       // at rest; the next swing creaks

private:
    // The share of a world direction across the leaf's face, -1..1.
    float sideMeasure(Vec3 world) const;
    // Which way along its local x the leaf runs from the hinge (+1 or -1), read
    // from its parts, or without parts from its own box collider; a leaf with
    // neither counts as running along -x.
    float freeEdge() const;
    void playRandom(const std::vector<AssetRef<AudioClip>>& clips, float volume);
};

} // namespace deeper
