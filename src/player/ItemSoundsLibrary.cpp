#include "player/ItemSoundsLibrary.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/math/Random.h"

namespace deeper {

void ItemSoundsLibrary::visitFields(FieldVisitor& v) { field(v, "papersSounds", papersSounds); }

void ItemSoundsLibrary::start() {
    src = getComponent<AudioSource>();
    lib = this;
}

void ItemSoundsLibrary::PlayRandomSound(int32_t libID) {
    // A scene without the library stays silent rather than losing what the sound accompanies.
    if (libID != 0) return;
    if (ItemSoundsLibrary* library = lib.get()) library->PlayPapersSound();
}

void ItemSoundsLibrary::PlayPapersSound() {
    if (papersSounds.empty()) return;
    src->setClip(papersSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(papersSounds.size())))]);
    src->play();
}

} // namespace deeper
