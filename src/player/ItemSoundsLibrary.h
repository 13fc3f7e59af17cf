#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

#include <cstdint>
#include <vector>

namespace deeper {

class AudioSource;

// The level's one sound source for item sounds; today it holds the rustle of
// papers heard when a document is collected.
class ItemSoundsLibrary final : public Behaviour {
public:
    const char* typeName() const override { return "ItemSoundsLibrary"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    // A random sound of library libID: 0 is the papers; any other plays nothing.
    static void PlayRandomSound(int32_t libID);
    void PlayPapersSound();

    static inline Ref<ItemSoundsLibrary> lib; // the library of the current scene

    Ref<AudioSource> src;
    std::vector<AssetRef<AudioClip>> papersSounds;
};

} // namespace deeper
