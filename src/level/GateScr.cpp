/*
 * Moves a gate once from closedPos to openedPos. Open() records the target in needPos and starts
 * move() only on an active gate; otherwise onEnable() finds the gate away from needPos and starts
 * or resumes the travel.
 */
#include "level/GateScr.h"

#include "level/EasedMotion.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"

#include <glm/geometric.hpp>

namespace deeper {

void GateScr::visitFields(FieldVisitor& v) {
    field(v, "openingSound", openingSound);
    field(v, "operationTime", operationTime);
    field(v, "closedPos", closedPos);
    field(v, "openedPos", openedPos);
}

void GateScr::awake() {
    src = getComponent<AudioSource>();
    // Until Open() is called the target is the closed position, so onEnable() leaves a gate that
    // already stands there alone.
    needPos = closedPos;
    prevPos = openedPos;
}

void GateScr::playOpening() {
    // A gate without a sound source still moves.
    if (AudioSource* audio = src.get()) {
        audio->setClip(openingSound);
        audio->play();
    }
}

void GateScr::Open() {
    if (opened) return;
    playOpening();
    needPos = openedPos;
    prevPos = closedPos;
    opened = true;
    if (!isActiveAndEnabled()) return;
    stopSequence("move");
    startSequence("move", move(closedPos, openedPos, operationTime));
}

void GateScr::onEnable() {
    if (transform().localPosition() == needPos) return;
    playOpening();
    stopSequence("move");
    startSequence("move", move(prevPos, needPos, operationTime));
}

Sequence GateScr::move(Vec3 currentPos, Vec3 nextPos, float time) {
    const float span = glm::length(nextPos - currentPos);
    // Without a time or a distance the divisions below have no meaning, and the gate goes straight
    // to nextPos. With a time of 2 s and half the span left, remaining starts at 1 s.
    if (time > 0.0f && span > 0.0f) {
        // A part-way start takes the share of the time that the distance left needs.
        float remaining = time * glm::length(transform().localPosition() - nextPos) / span;
        do {
            const float r = remaining / time;
            remaining -= Time::deltaTime() * EasedMotion::rate(r);
            transform().setLocalPosition(currentPos + (nextPos - currentPos) * EasedMotion::progress(r));
            co_await wait::endOfFrame();
        } while (remaining > 0.0f);
    }
    transform().setLocalPosition(nextPos);
    if (AudioSource* audio = src.get()) audio->pause();
}

} // namespace deeper
