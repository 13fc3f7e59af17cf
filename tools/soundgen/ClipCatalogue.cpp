#include "ClipCatalogue.h"

#include "WavWriter.h"

namespace soundgen {

const std::vector<ClipSpec>& clipCatalogue() {
    static const std::vector<ClipSpec> clips = [] {
        std::vector<ClipSpec> all;
        addPlayerClips(all);
        addItemClips(all);
        addDoorClips(all);
        addCreatureClips(all);
        addAmbienceClips(all);
        return all;
    }();
    return clips;
}

const ClipSpec* findClip(const std::string& name) {
    for (const ClipSpec& clip : clipCatalogue()) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

std::vector<uint8_t> renderClipBytes(const ClipSpec& clip) {
    Rng rng = Rng::forName(clip.name);
    Sound sound = clip.render(rng);
    removeDc(sound);
    if (peakOf(sound) > 0.98) normalize(sound, 0.98);
    return wavBytes(sound);
}

} // namespace soundgen
