/*
 * Picks and plays the player's footstep and landing sounds through one shared source. Walk adds up
 * the walked amount and calls Step when it is enough; Step can also be called directly, and either
 * way the amount starts again from zero. start must have run first, since it fetches the source
 * the others use.
 */
#include "player/playerAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace deeper {

void playerAudio::visitFields(FieldVisitor& v) {
    field(v, "walkVolume", walkVolume);
    field(v, "metalSteps", metalSteps);
    field(v, "hitOnTheFloor", hitOnTheFloor);
    field(v, "distToStep", distToStep);
}

void playerAudio::start() {
    audioPlayer = getComponent<AudioSource>();
    // So the first footstep is never clip 0.
    audioPlayer->setClip(ChooseClipToPlay(metalSteps, stepClipId, stepClipId));
}

AssetRef<AudioClip> playerAudio::ChooseClipToPlay(const std::vector<AssetRef<AudioClip>>& clips, int32_t prevId,
                                                  int32_t& newId) {
    const int count = static_cast<int>(clips.size());
    // With fewer than two clips the draw below could never end.
    if (count < 2) throw DataError("footsteps need at least two clips to choose from");
    // prevId is a copy, so callers may pass the same variable as prevId and newId, as Step does
    // with stepClipId.
    int32_t id = prevId;
    while (id == prevId) id = Random::Range(0, count);
    newId = id;
    return clips[static_cast<size_t>(id)];
}

void playerAudio::Step(float moveCoef) {
    AudioSource& source = *audioPlayer;
    source.setClip(ChooseClipToPlay(metalSteps, stepClipId, stepClipId));
    // The floor of 0.3 keeps slow steps audible: a moveCoef of 0.1 with walkVolume 0.5 plays at
    // 0.15.
    source.setVolume(std::max(moveCoef, 0.3f) * walkVolume);
    if (!source.isPlaying()) source.play();
    stepDist = 0.0f;
}

void playerAudio::Walk(float moveCoef) {
    // Faster movement shortens the interval: with distToStep 0.85, a moveCoef of 1.7 gives a step
    // every 0.5 seconds.
    stepDist += Time::deltaTime() * moveCoef;
    if (stepDist >= distToStep) Step(moveCoef);
}

void playerAudio::Fall() {
    // Landing sounds are optional, unlike footsteps, where too few clips throw.
    if (hitOnTheFloor.empty()) return;
    AudioSource& source = *audioPlayer;
    source.setClip(hitOnTheFloor[static_cast<size_t>(Random::Range(0, static_cast<int>(hitOnTheFloor.size())))]);
    source.play();
}

} // namespace deeper
