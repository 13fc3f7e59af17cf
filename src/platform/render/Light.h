#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Aabb.h"
#include "platform/render/LiveList.h"

#include <optional>
#include <vector>

namespace deeper {

class Scene;

// A spot or point light. Its enabled flag is the Behaviour's; a spot shines
// along the object's local +z. The renderer lights with the live lights nearest
// each object (see GlScenePass for the cap).
class Light final : public Behaviour {
public:
    enum class Type { Spot = 0, Point = 1 };

    Light() = default;
    ~Light() override;
    const char* typeName() const override { return "Light"; }
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    Type type = Type::Spot;
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;          // world units; no light beyond
    float spotAngle = 30.0f;      // full opening angle of the cone, degrees
    float innerSpotAngle = 20.0f; // full angle of the cone at full strength
    // A flame's unsteadiness: 0 is a steady lamp; 0.3 lets the brightness dip by up
    // to 30 %, at flickerSpeed changes per second.
    float flickerAmount = 0.0f;
    float flickerSpeed = 8.0f;
    // Where the light may fall, in world units: a renderer whose bounds lie outside
    // this box is not lit by it. The renderer casts no shadows, so this is what keeps
    // a lamp from lighting the far side of its room's walls. Unset, the light falls
    // wherever its range reaches. Set by code, not by data.
    std::optional<Aabb> reach;

    // The intensity this frame, flicker applied (from the host clock, so runs replay).
    float currentIntensity(float timeSeconds) const;

    static std::vector<Light*> liveIn(const Scene& scene);

private:
    friend class LiveList<Light>;
    static inline LiveList<Light> live_;
    int liveSlot_ = -1;
};

} // namespace deeper
