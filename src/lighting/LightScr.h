#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Assets.h"

#include <memory>
#include <vector>

namespace deeper {

class AudioSource;
class Light;
class Material;

// A lamp. While its room is shown it registers its light with the lighting
// computation and keeps the light to its room's cell (the renderer's reach box);
// a thrown object can break it: the light and the bulb's glow go out and a
// breaking sound plays.
class LightScr final : public Behaviour {
public:
    const char* typeName() const override { return "LightScr"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void destroy();
    void SwitchOff();
    // Whether a lamp put this light out; the culling pass leaves such lights dark.
    static bool isSwitchedOff(const Light& light);

    std::vector<AssetRef<AudioClip>> breakSounds;
    bool unbreakable = false;
    Ref<Light> lighter;
    std::vector<Ref<SceneObject>> lightBulb;

    Ref<AudioSource> src;
    std::vector<std::shared_ptr<Material>> lightMater;

private:
    // Limits the light to the cell of the room it hangs in; a lamp outside a
    // generated level's room lights wherever its range reaches.
    void keepToRoom();

    static inline std::vector<Ref<Light>> switchedOff_; // lights of broken lamps, while they exist
};

} // namespace deeper
