#include "objects/StandartDoorScr.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace deeper {

void StandartDoorScr::visitFields(FieldVisitor& v) {
    field(v, "openStartSounds", openStartSounds);
    field(v, "openBangSounds", openBangSounds);
    field(v, "doorTransform", doorTransform);
    field(v, "MaxAngle", MaxAngle);
    field(v, "doorOpenSpeed", doorOpenSpeed);
}

void StandartDoorScr::start() { src = getComponent<AudioSource>(); }

// Normalising first makes the result independent of distance, and a zero vector yields 0. The
// inverse rotation brings the direction into the leaf's own frame, where y is the part across its
// face.
float StandartDoorScr::sideMeasure(Vec3 world) const {
    const Vec3 n = normalizedOrZero(world);
    return (glm::inverse(doorTransform->transform().rotation()) * n).y;
}

void StandartDoorScr::addImpuls(Vec3 dir, float power) {
    const float sign = transform().lossyScale().y >= 0.0f ? 1.0f : -1.0f;
    // The walker drives the free edge along its way, away from itself: a turn to a
    // larger angle carries the edge towards the face's side that the edge lies on,
    // so a cupboard leaf (running along +x) turns the other way from a leaf running
    // along -x. Taken the same for both, every cupboard door swung into the walker.
    impuls += doorOpenSpeed * Time::deltaTime() * sideMeasure(dir) * power * power * sign * freeEdge();
}

float StandartDoorScr::freeEdge() const {
    const Transform& leaf = doorTransform->transform();
    float x = 0.0f;
    for (const Transform* part : leaf.children()) x += part->localPosition().x;
    // A leaf drawn in one piece (the cupboards': panel and handle are one mesh)
    // tells it by the box it is pushed by.
    if (leaf.children().empty()) {
        if (const auto* panel = doorTransform->getComponent<BoxCollider>()) x = panel->center().x;
    }
    return x > 0.0f ? 1.0f : -1.0f;
}

float StandartDoorScr::addImpuls(const SceneObject& pos, float power) {
    const float y = sideMeasure(pos.transform().position() - doorTransform->transform().position());
    // The leaf swings towards the puller: a turn to a larger angle carries the
    // free edge towards the face's side that the edge lies on.
    impuls += doorOpenSpeed * Time::deltaTime() * y * power * power * freeEdge();
    return -(y * power);
}

Vec3 StandartDoorScr::getResistVect() const { return doorTransform->transform().rotation() * kUp; }

void StandartDoorScr::update() {
    // Exact zero is the rest state that the stops set. Treating NaN as rest keeps it from
    // spreading into angle.
    if (impuls == 0.0f || std::isnan(impuls)) {
        idle = true;
        realImpuls = 0.0f;
        return;
    }
    // A gap of 50 between the speeds closes at a rate of 5.1 per second, any gap up to 10 at 1.1.
    const float dt = Time::deltaTime();
    // Large differences close faster, so a hard push is felt at once.
    realImpuls = lerpClamped(realImpuls, impuls, dt * (std::max(std::abs(realImpuls - impuls) / 10.0f, 1.0f) + 0.1f));
    const float next = angle + realImpuls * dt;
    if (next < 0.0f) {
        DoorBang(realImpuls);
        angle = 0.0f;
        impuls = 0.0f;
        idle = true;
    } else if (next >= MaxAngle) {
        DoorBang(realImpuls);
        angle = MaxAngle;
        impuls = 0.0f;
        idle = true;
    } else {
        angle = next;
        // The push fades towards a drift of -1 degree per second: the door swings shut.
        impuls -= impuls * dt + dt;
        if (idle) {
            openStartAudio();
            idle = false;
        }
    }
    doorTransform->transform().setLocalRotation(angleAxis(angle, kForward));
}

void StandartDoorScr::playRandom(const std::vector<AssetRef<AudioClip>>& clips, float volume) {
    if (!src || clips.empty()) return;
    src->setClip(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
    src->setVolume(volume);
    src->play();
}

void StandartDoorScr::DoorBang(float hit) {
    const float speed = std::abs(hit);
    if (speed < kSilentSpeed) return;
    // A hit at 30 degrees per second plays at 30 / 40 = 0.75 volume.
    playRandom(openBangSounds, std::min(speed / kFullBangSpeed, 1.0f));
}

void StandartDoorScr::openStartAudio() { playRandom(openStartSounds, 1.0f); }

void StandartDoorScr::onDisable() {
    // src is otherwise filled in start, which may not have run yet when the door is disabled.
    if (!src) src = getComponent<AudioSource>();
    if (src) src->setClip(std::shared_ptr<AudioClip>());
}

} // namespace deeper
