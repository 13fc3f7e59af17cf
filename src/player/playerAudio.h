#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

#include <cstdint>
#include <vector>

namespace deeper {

class AudioSource;

// The player's footsteps and the thud of a hard landing, on the sound source of
// the player's object. A footstep never repeats the clip before it; its volume
// follows the speed factor, and it comes either when the camera bob reaches a
// side or when the walked amount reaches distToStep, whichever is first.
class playerAudio final : public Behaviour {
public:
    const char* typeName() const override { return "playerAudio"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    // moveCoef is the player's speed factor of the frame (input × fatigue, × 1.7 running).
    void Step(float moveCoef);
    void Walk(float moveCoef);
    void Fall();
    // A random clip whose index differs from prevId (clips needs at least two).
    static AssetRef<AudioClip> ChooseClipToPlay(const std::vector<AssetRef<AudioClip>>& clips, int32_t prevId,
                                                int32_t& newId);

    float walkVolume = 0.0f; // a footstep's volume at full speed factor
    Ref<AudioSource> audioPlayer;
    std::vector<AssetRef<AudioClip>> metalSteps;
    std::vector<AssetRef<AudioClip>> hitOnTheFloor;
    float distToStep = 0.0f; // speed factor × seconds between footsteps
    float stepDist = 0.0f;   // walked since the last footstep
    int32_t stepClipId = 0;  // the last footstep clip
};

} // namespace deeper
