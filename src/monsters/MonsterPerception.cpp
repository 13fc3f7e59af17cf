// The monster's senses: a sight ray that sweeps over the player's body and builds
// up suspicion with the square of how brightly the player is lit, and hearing
// within a couple of steps.
#include "monsters/Monster.h"

#include "lighting/LightDrawOptimizer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <algorithm>

namespace deeper {

Vec3 Monster::playerCentre() const { return player->transform().position() + Vec3{0.0f, playerHeight * 0.5f, 0.0f}; }

bool Monster::CastVisualRay(Vec3 direction) {
    const Vec3 from = head->position();
    RaycastHit hit;
    if (!Physics::raycast(from, direction, hit, kSightRange, visualCastRayMask)) return false;
    DebugLines::drawLine(from, hit.point, Colors::yellow);
    const SceneObject* seen = hit.object();
    return seen && seen->name == "Player";
}

void Monster::updateKnownPosition(Vec3 centre) {
    lastMoveDirDetected = centre - lastDetectedPos;
    lastDetectedPos = centre;
}

void Monster::VisualSearch() {
    const float dt = Time::deltaTime();
    loockCoef1 += dt;
    loockCoef2 += 3.0f * dt;
    if (loockCoef1 >= 1.0f) loockCoef1 = 0.0f;
    if (loockCoef2 >= 1.0f) loockCoef2 = 0.0f;

    const Vec3 base = player->transform().position();
    const Vec3 centre = base + Vec3{0.0f, playerHeight * 0.5f, 0.0f};

    // A lit lighter shining on the monster gives the player away from any side,
    // as long as the monster has a line of sight to the player's head.
    const float lighter = lighterOnMe();
    if (lighter > kLighterThreshold && CastVisualRay(base + Vec3{0.0f, playerHeight - 0.1f, 0.0f} - head->position())) {
        updateKnownPosition(centre);
        if (playerDetectionVis > kFoundThreshold) {
            playerFounded();
        } else {
            playerDetectionVis += lighter * kLighterGain * dt;
        }
    }

    // The view cone: the direction to the player in the head's own frame.
    const Vec3 headPos = head->position();
    const Vec3 n = normalizedOrZero(glm::inverse(head->rotation()) * (centre - headPos));
    const float m = glm::length(Vec2{n.x, n.y});
    if (n.z >= 0.0f && m <= kViewCone) {
        // The sweep point climbs the body once a cycle while swinging from side to
        // side three times as fast.
        const float c1 = std::clamp(loockCoef1, 0.0f, 1.0f);
        const float c2 = std::clamp(loockCoef2, 0.0f, 1.0f);
        const Vec3 side = head->right() * (playerRadius - 0.01f);
        const Vec3 sweep = base + Vec3{0.0f, 0.1f + (playerHeight - 0.2f) * c1, 0.0f} + side * (2.0f * c2 - 1.0f);
        if (CastVisualRay(sweep - headPos)) {
            const float light = LightDrawOptimizer::PlayerLighting;
            if (playerDetectionVis < kSightCap) playerDetectionVis += (1.0f - m) * dt * light * light;
            if (playerDetectionVis > kFoundThreshold) {
                const int r = static_cast<int>(playerDetectionVis * 10.0f);
                if (Random::Range(r, 100) == r) {
                    playerDetectionVis = kSightCap;
                    playerFounded();
                }
            }
            if (detected) updateKnownPosition(centre);
            return;
        }
    }
    noDetection();
}

float Monster::lighterOnMe() const {
    // Without a player's lighter (a free camera stands in for the player) nothing shines.
    const testPlayer* p = LightDrawOptimizer::player.get();
    if (!p || !p->lighter) return 0.0f;
    return LightDrawOptimizer::calculatePlayerLighterPower(transform().position());
}

void Monster::noDetection() {
    if (playerDetectionVis > 0.0f) {
        playerDetectionVis -= Time::deltaTime();
    } else {
        detected = false;
        playerDetectionVis = 0.0f;
    }
}

void Monster::AudioSearch() {
    const float dt = Time::deltaTime();
    const float d = glm::length(transform().position() - playerCentre());
    if (d < kHearingRadius) {
        playerAudioDetection += dt * (2.0f * (kHearingRadius - d) + 1.0f);
        if (playerAudioDetection >= kFoundThreshold) {
            lastDetectedPos = playerCentre();
            playerFounded();
        }
    } else if (playerAudioDetection > 0.0f) {
        playerAudioDetection -= dt;
    }
}

void Monster::playerFounded() {
    if (behaviour != 1) changeMode(1);
    lastDetectedPos = playerCentre();
    playerAudioDetection = kFoundThreshold;
    detected = true;
}

} // namespace deeper
