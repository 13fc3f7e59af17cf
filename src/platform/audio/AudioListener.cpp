/*
 * Enabling registers the listener with the engine, and disabling or destruction removes it; its
 * pose is read live from its object's transform.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Transform.h"

namespace deeper {

ListenerPose AudioListener::pose() const { return ListenerPose{transform().position(), transform().rotation()}; }

void AudioListener::onEnable() { AudioEngine::addListener(*this); }
void AudioListener::onDisable() { AudioEngine::removeListener(*this); }
AudioListener::~AudioListener() { AudioEngine::removeListener(*this); }

} // namespace deeper
