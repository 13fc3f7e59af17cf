#include "ClipCatalogue.h"

#include "OggWriter.h"

namespace soundgen {

const std::vector<ClipRecipe>& clipCatalogue() {
    static const std::vector<ClipRecipe> clips = [] {
        std::vector<ClipRecipe> all;
        addPlayerClips(all);
        addItemClips(all);
        addDoorClips(all);
        addCreatureClips(all);
        addAmbienceClips(all);
        return all;
    }();
    return clips;
}

const ClipRecipe* findClip(const std::string& name) {
    for (const ClipRecipe& clip : clipCatalogue()) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

std::string clipFileName(const ClipRecipe& clip) { return clip.name + ".ogg"; }

std::vector<uint8_t> renderClipBytes(const ClipRecipe& clip) {
    Rng rng = Rng::forName(clip.name);
    Sound sound = clip.render(rng);
    removeDc(sound);
    // A lossy coder overshoots sharp peaks a little; a decibel of headroom keeps
    // the decoded clip from clipping.
    if (peakOf(sound) > 0.89) normalize(sound, 0.89);
    return oggVorbisBytes(sound, clip.name, kOggQuality);
}

} // namespace soundgen
