#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

#include <vector>

namespace deeper {

class AudioSource;
class Light;

// The lighter in the player's right hand: its light (the one the lighting
// computation reads as the player's lighter), the flame that shows while it
// burns, and the click of the lid and the wheel when it is switched.
class playerLighter final : public Behaviour {
public:
    const char* typeName() const override { return "playerLighter"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    // Lights it or puts it out, with its sound.
    void Switch();
    bool burning() const;

    Ref<SceneObject> flame;
    std::vector<AssetRef<AudioClip>> lighterSounds; // 0 lighting, 1 putting out

private:
    void showFlame(bool lit);

    Ref<Light> light_;
    Ref<AudioSource> src_;
    Vec3 flameScale_{1.0f}; // the flame's authored size, which it flickers about
};

} // namespace deeper
