#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/core/Behaviour.h"

namespace deeper {

// Where the player hears from: put it on the active camera's object. The most
// recently enabled listener is the one in use; when it goes, the one before it
// takes over.
class AudioListener : public Behaviour {
public:
    const char* typeName() const override { return "AudioListener"; }

    ListenerPose pose() const;

    void onEnable() override;
    void onDisable() override;
    ~AudioListener() override;
};

} // namespace deeper
