#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/LiveList.h"

namespace deeper {

class Scene;

// The look of a scene's darkness: ambient light and distance fog. A scene (or
// a biome's data) carries one on any object; without it the renderer uses these
// defaults, which are the game's: nearly black ambient and a close, black fog.
class RenderEnvironment final : public Behaviour {
public:
    RenderEnvironment() = default;
    ~RenderEnvironment() override;
    const char* typeName() const override { return "RenderEnvironment"; }
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    static constexpr Color kDefaultAmbient{0.018f, 0.018f, 0.024f, 1.0f};
    static constexpr float kDefaultFogDensity = 0.09f;

    Color ambientColor = kDefaultAmbient;
    bool fog = true;
    Color fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fogDensity = kDefaultFogDensity; // exponential squared, per world unit

    // The scene's live environment, or null for the defaults.
    static RenderEnvironment* of(const Scene& scene);

    struct Look {
        Vec3 ambient;
        Vec3 fogColor;
        float fogDensity; // 0 without fog
    };
    // What the renderer uses for a scene: its environment's values or the defaults.
    static Look lookOf(const Scene& scene);

private:
    friend class LiveList<RenderEnvironment>;
    static inline LiveList<RenderEnvironment> live_;
    int liveSlot_ = -1;
};

} // namespace deeper
