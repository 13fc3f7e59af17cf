/*
 * Turns the ground a monster covers each frame into a stride phase, and poses the limbs and body
 * from it. start records the rest pose and update builds each new pose on that record, not on the
 * last frame's pose, so errors do not add up. When the phase passes a half stride, update calls
 * playStep.
 */
#include "monsters/MonsterGait.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

namespace deeper {
namespace {

// Lists shorter than limbs are allowed: a limb with no swing or offset entry stays in its rest
// pose.
template <class T>
T entryOr(const std::vector<T>& list, size_t i, T fallback) {
    return i < list.size() ? list[i] : fallback;
}

} // namespace

void MonsterGait::visitFields(FieldVisitor& v) {
    field(v, "limbs", limbs);
    field(v, "limbAxis", limbAxis);
    field(v, "limbSwing", limbSwing);
    field(v, "limbOffset", limbOffset);
    field(v, "limbPhase", limbPhase);
    field(v, "strideLength", strideLength);
    field(v, "fullStrideSpeed", fullStrideSpeed);
    field(v, "body", body);
    field(v, "bobHeight", bobHeight);
    field(v, "stepSounds", stepSounds);
    field(v, "stepSource", stepSource);
}

void MonsterGait::start() {
    rest_.clear();
    // An empty limb still takes an entry, because update uses one index for both lists; limbs must
    // not grow after this.
    for (const Ref<Transform>& limb : limbs)
        rest_.push_back(limb ? limb->localRotation() : Quat{1.0f, 0.0f, 0.0f, 0.0f});
    if (body) bodyRest_ = body->localPosition();
    lastPos_ = transform().position();
}

void MonsterGait::update() {
    const float dt = Time::deltaTime();
    const Vec3 now = transform().position();
    Vec3 moved = now - lastPos_;
    lastPos_ = now;
    moved.y = 0.0f;
    const float distance = glm::length(moved);
    // A jump of the whole monster (spawned, teleported) is no step.
    if (distance > 1.0f || dt <= 0.0f) return;
    const float speed = distance / dt;
    const float amount = std::clamp(speed / std::max(fullStrideSpeed, 0.01f), 0.0f, 1.0f);

    const float before = phase;
    phase += distance / std::max(strideLength, 0.01f);
    // Compared before the phase wraps: 0.48 to 0.53 goes from half stride 0 to 1, and 0.98 to 1.03
    // from 1 to 2.
    const bool footfall = std::floor(before * 2.0f) != std::floor(phase * 2.0f);
    phase -= std::floor(phase);

    const float twoPi = 6.2831853f;
    for (size_t i = 0; i < limbs.size(); ++i) {
        Transform* limb = limbs[i].get();
        if (!limb) continue;
        const float wave = std::sin(twoPi * (phase + entryOr(limbPhase, i, 0.0f)));
        // At half speed, an offset of 10 and a swing of 30 peak at 0.5 * (10 + 30) = 20 degrees.
        const float degrees = amount * (entryOr(limbOffset, i, 0.0f) + entryOr(limbSwing, i, 0.0f) * wave);
        limb->setLocalRotation(rest_[i] * angleAxis(degrees, entryOr(limbAxis, i, kRight)));
    }
    if (Transform* b = body.get()) {
        // The absolute value gives two rises a stride, with the body lowest at each footfall.
        const float bob = std::abs(std::sin(twoPi * phase));
        b->setLocalPosition(bodyRest_ + Vec3{0.0f, bobHeight * amount * bob, 0.0f});
    }
    if (footfall && speed > 0.2f) playStep();
}

void MonsterGait::playStep() {
    AudioSource* src = stepSource.get();
    if (!src || stepSounds.empty()) return;
    // Never the same clip twice in a row.
    int k = Random::Range(0, static_cast<int>(stepSounds.size()));
    // With three clips, a repeated 2 becomes 0.
    if (k == lastClip_ && stepSounds.size() > 1) k = (k + 1) % static_cast<int>(stepSounds.size());
    lastClip_ = k;
    src->setClip(stepSounds[static_cast<size_t>(k)]);
    src->play();
}

} // namespace deeper
