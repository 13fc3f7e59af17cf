/*
 * Passes a behaviour's enabling, sequences and destruction on to its scene, which does the work.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Scene.h"

namespace deeper {

Behaviour::~Behaviour() {
    // A prototype never added to an object has no scene to tell.
    if (attached()) scene().forget(*this);
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the refresh, so the scene sees the new value.
    enabled_ = enabled;
    scene().refreshBehaviour(object(), *this);
}

SequenceHandle Behaviour::startSequence(std::string name, Sequence sequence) {
    // Tests the object alone: a disabled behaviour on an active object passes.
    if (!object().activeInHierarchy()) {
        throw GameError("sequence \"" + name + "\" cannot start: \"" + object().name + "\" is inactive");
    }
    // Set first, since start already runs the sequence's first step.
    sequencesStarted_ = true;
    return scene().sequences().start(*this, std::move(name), std::move(sequence));
}

void Behaviour::stopSequence(SequenceHandle handle) { scene().sequences().stop(handle); }
void Behaviour::stopSequence(std::string_view name) { scene().sequences().stop(*this, name); }
void Behaviour::stopAllSequences() { scene().sequences().stopAll(*this); }
bool Behaviour::isSequenceRunning(std::string_view name) const { return scene().sequences().isRunning(*this, name); }

} // namespace deeper
