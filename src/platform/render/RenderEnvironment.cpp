/*
 * Finds a scene's ambient and fog settings among the enabled environments and turns them into
 * plain values for drawing. Enabling and disabling maintain the static list that of() searches,
 * and lookOf() builds on of().
 */
#include "platform/render/RenderEnvironment.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace deeper {

RenderEnvironment::~RenderEnvironment() { live_.remove(liveSlot_); }

void RenderEnvironment::visitFields(FieldVisitor& v) {
    field(v, "ambientColor", ambientColor);
    field(v, "fog", fog);
    field(v, "fogColor", fogColor);
    field(v, "fogDensity", fogDensity);
}

void RenderEnvironment::onEnable() { live_.add(this, liveSlot_); }
void RenderEnvironment::onDisable() { live_.remove(liveSlot_); }

RenderEnvironment* RenderEnvironment::of(const Scene& scene) {
    for (RenderEnvironment* e : live_.items()) {
        // With several live environments in one scene, the first in list order wins.
        if (&e->scene() == &scene) return e;
    }
    return nullptr;
}

RenderEnvironment::Look RenderEnvironment::lookOf(const Scene& scene) {
    if (const RenderEnvironment* e = of(scene)) {
        // Disabled fog and a negative density, such as -0.2, both come out as 0.
        return {Vec3(e->ambientColor), Vec3(e->fogColor), e->fog ? std::max(e->fogDensity, 0.0f) : 0.0f};
    }
    return {Vec3(kDefaultAmbient), Vec3(0.0f), kDefaultFogDensity};
}

} // namespace deeper
