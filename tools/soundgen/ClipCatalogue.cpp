#include "ClipCatalogue.h"

#include "WavWriter.h"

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

std::vector<uint8_t> renderClipBytes(const ClipRecipe& clip) {
    Rng rng = Rng::forName(clip.name);
    Sound sound = clip.render(rng);
    removeDc(sound);
    if (peakOf(sound) > 0.98) normalize(sound, 0.98);
    return wavBytes(sound);
}

} // namespace soundgen
