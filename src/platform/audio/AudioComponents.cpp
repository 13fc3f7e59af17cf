/*
 * Makes the sound components known to ComponentRegistry, AudioSource through its copyable
 * registration and AudioListener through the plain one.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"

namespace deeper {

void registerAudioComponents() {
    ComponentRegistry::registerCopyable<AudioSource>("AudioSource");
    ComponentRegistry::registerType<AudioListener>("AudioListener");
}

} // namespace deeper
