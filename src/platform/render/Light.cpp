#include "platform/render/Light.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/math/Perlin.h"

#include <algorithm>

namespace deeper {

Light::~Light() { live_.remove(liveSlot_); }

void Light::visitFields(FieldVisitor& v) {
    field(v, "type", type);
    field(v, "color", color);
    field(v, "intensity", intensity);
    field(v, "range", range);
    field(v, "spotAngle", spotAngle);
    field(v, "innerSpotAngle", innerSpotAngle);
    field(v, "flickerAmount", flickerAmount);
    field(v, "flickerSpeed", flickerSpeed);
}

void Light::onEnable() { live_.add(this, liveSlot_); }
void Light::onDisable() { live_.remove(liveSlot_); }

float Light::currentIntensity(float timeSeconds) const {
    const float amount = std::clamp(flickerAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return intensity;
    // Two octaves of noise: a slow sway and a quick crackle. The handle offsets
    // lights from each other so two lighters do not flicker in step.
    const float seed = static_cast<float>(handleIndex() % 97u) * 3.17f;
    const float t = timeSeconds * flickerSpeed;
    const float n = 0.65f * perlinNoise(t * 0.37f, seed) + 0.35f * perlinNoise(t * 1.9f, seed + 11.0f);
    return intensity * (1.0f - amount * std::clamp(n, 0.0f, 1.0f));
}

std::vector<Light*> Light::liveIn(const Scene& scene) {
    std::vector<Light*> out;
    for (Light* l : live_.items()) {
        if (&l->scene() == &scene) out.push_back(l);
    }
    return out;
}

} // namespace deeper
