#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"

#include <cstdint>

namespace deeper {

class AudioSource;
class Light;

// The elevator of a level's elevator room: a shaft door, a car that stands below,
// at or above this floor, a car door and a light in the car. Call buttons ask for
// a state; the elevator walks there one motion at a time. Going down with the
// player inside ends the level.
//
// States: 0 car below, 1 car here with the doors closed, 2 car above, 3 car here
// with the doors open.
class elevator : public Behaviour {
public:
    elevator() = default;

    const char* typeName() const override { return "elevator"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    // Snaps a part that was moving when the room was switched off to where it was going.
    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // The car starts below (state 0) or here with the doors closed (state 1).
    void InitState();
    void playSound(const AssetRef<AudioClip>& clip, bool loop);
    void chngState(uint8_t awaitState);

    // Scene data.
    AssetRef<AudioClip> stateChangeSound;
    AssetRef<AudioClip> doorOpeningSound;
    AssetRef<AudioClip> elevatorMoveSound;
    Ref<Light> lighter;
    Ref<SceneObject> shaftDoor;
    Vec3 idleSDpos{0.0f};
    Vec3 openedSDpos{0.0f};
    float shaftDoorOpenTime = 1.0f;
    Ref<SceneObject> elevatorObj;
    Vec3 idlePOs{0.0f};
    Vec3 downPos{0.0f};
    Vec3 upPos{0.0f};
    float elevatorMoveTime = 1.0f;
    Ref<SceneObject> elevatorDoor;
    Vec3 idleElDoorPos{0.0f};
    Vec3 openedElDoorPos{0.0f};
    float elevatorDoorOpenTime = 1.0f;

    // State.
    Ref<AudioSource> AudioSrc;
    bool shftDOpened = false;
    bool elevatorDOpened = false;
    Ref<Transform> usingElement;
    Vec3 nextStatePos{0.0f};
    uint8_t state = 0;
    uint8_t needState = 0;
    bool courutineWork = false;
    bool changeState = false;
    bool playerHere = false;

private:
    void travel(Vec3 from, Vec3 to);
    void startMove(Ref<SceneObject> part, Vec3 currentPos, Vec3 nextPos, float time);
    void actInState1();
    void actInState3();
    void setLight(bool on);
    Sequence move(Transform& element, Vec3 currentPos, Vec3 nextPos, float time);
};

} // namespace deeper
