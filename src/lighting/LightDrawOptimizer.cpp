#include "lighting/LightDrawOptimizer.h"

#include "lighting/LightScr.h"
#include "platform/core/Fields.h"
#include "platform/math/standartMethods.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Light.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace deeper {

namespace {
constexpr float kDarkness = 0.1f; // a contribution up to this counts as darkness
constexpr float kLightingScale = 50.0f;
constexpr float kLighterBoostBelow = 6.0f; // the lighter gives the player away below this raw lighting
constexpr float kLighterBoostFloor = 8.0f;

// A light's axis: its forward direction, as long as its range.
Vec3 axisOf(const Light& l) { return l.transform().forward() * l.range; }
} // namespace

void LightDrawOptimizer::visitFields(FieldVisitor& v) {
    field(v, "optimize", optimize);
    field(v, "text", text);
}

void LightDrawOptimizer::start() { scr = this; }

void LightDrawOptimizer::update() {
    // A level flown through with the inspection camera has no player to light.
    if (!player) return;
    if (optimize) OptimizeBeta();
    CalculatePlayerLighting();
    if (ui::Label* label = text.get()) {
        std::ostringstream shown;
        shown << "Light " << PlayerLighting;
        label->text = shown.str();
    }
}

float LightDrawOptimizer::checkPointLighteness(const Light& l, Vec3 pos) {
    if (!l.enabled()) return 0.0f;
    const Vec3 at = l.transform().position();
    const Vec3 axis = axisOf(l);
    const Vec3 toPoint = pos - at;
    const float theta = angleBetween(axis, toPoint);
    // The full opening angle as the light stores it, not half of it.
    if (theta >= l.spotAngle) return 0.0f;
    float factor = 1.0f;
    if (theta > l.innerSpotAngle) factor = 1.0f - (theta - l.innerSpotAngle) / (l.spotAngle - l.innerSpotAngle);
    const float g = glm::dot(toPoint, axis) / glm::dot(axis, axis);
    if (DebugLines::enabled()) {
        DebugLines::drawLine(at, at + axis, Colors::yellow);
        DebugLines::drawLine(pos, at + axis * g, Colors::white);
    }
    if (g <= 0.0f || g > 1.0f) return 0.0f;
    return factor * factor * factor * (1.0f - g) * (l.intensity / 10.0f);
}

float LightDrawOptimizer::CalculateObjectLightning(const Transform& transfrm) {
    const Vec3 pos = transfrm.position();
    float most = 0.0f;
    for (const Ref<Light>& registered : WorkingLights) {
        const Light* l = registered.get();
        if (!l) return -1.0f; // a registered light that no longer exists
        most = std::max(most, checkPointLighteness(*l, pos));
    }
    return std::max((most - kDarkness) * kLightingScale, 0.0f);
}

float LightDrawOptimizer::calculatePlayerLighterPower(Vec3 pos) { return checkPointLighteness(*player->lighter, pos); }

void LightDrawOptimizer::CalculatePlayerLighting() {
    const testPlayer& p = *player;
    PlayerRawLighting = CalculateObjectLightning(p.transform());
    const Light* lighter = p.lighter.get();
    if (lighter && lighter->enabled() && PlayerRawLighting < kLighterBoostBelow) {
        const float dark = kLighterBoostBelow - PlayerRawLighting;
        PlayerLighting = dark * dark + kLighterBoostFloor;
    } else {
        PlayerLighting = PlayerRawLighting;
    }
}

void LightDrawOptimizer::OptimizeBeta() {
    const Transform& body = player->transform();
    const Vec3 P = body.position();
    const Quat inverse = glm::inverse(body.rotation());
    for (const Ref<Light>& registered : WorkingLights) {
        Light& l = *registered;
        const Vec3 v = l.transform().position() - P;
        const Vec3 local = standartMethods::rotVector(inverse, v);
        const float a = local.z; // the light's depth in front of the player
        const Vec3 d = standartMethods::rotVector(inverse, v + axisOf(l)) - local;
        const float b = standartMethods::rotVector(angleAxis(-l.spotAngle, kUp), d).z;
        const float c = standartMethods::rotVector(angleAxis(l.spotAngle, kUp), d).z;
        // A broken lamp stays dark wherever the player looks.
        l.setEnabled((a > 0.0f || a + b > 0.0f || a + c > 0.0f) && !LightScr::isSwitchedOff(l));
    }
}

} // namespace deeper
