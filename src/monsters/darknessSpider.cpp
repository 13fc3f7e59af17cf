#include "monsters/darknessSpider.h"

#include "lighting/LightDrawOptimizer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "player/testPlayer.h"

namespace deeper {

void darknessSpider::visitFields(FieldVisitor& v) {
    Monster::visitFields(v);
    field(v, "maxHideTime", maxHideTime);
}

void darknessSpider::start() {
    Monster::start();
    src = getComponent<AudioSource>();
    hideDir = kForward;
}

bool darknessSpider::watched() const {
    // The player's own camera; the main camera when a free camera stands in for the player.
    const testPlayer* p = playerScr.get();
    const Camera* cam = p && p->cam ? p->cam.get() : Camera::main();
    if (!cam || !charC) return false;
    const Bounds box = charC->bounds();
    return cam->isVisible(box.min, box.max);
}

void darknessSpider::update() {
    if (!inALevel()) return;
    playerKiller(); // watched, hiding or not, it kills a player it has found and touches
    const float dt = Time::deltaTime();
    const Vec3 centre = playerCentre();
    const bool seesPlayer = CastVisualRay(centre - transform().position());
    frozen = false;
    if (glm::length(centre - transform().position()) < kWatchedRange && watched()) {
        if (src) src->pause();
        frozen = !seesPlayer;
        if (frozen) return; // watched from behind cover: frozen and silent
        updateKnownPosition(centre);
        playerFounded();
        hideTimer = maxHideTime;
    }
    if (hideTimer > 0.0f) {
        hideTimer -= dt;
        // Getting lighter turns the hiding direction; prevL stays at the -100 of the
        // last normal frame, so it swings fifteen degrees one way and back on
        // alternate frames and the spider weaves as it flees.
        const float L = LightDrawOptimizer::CalculateObjectLightning(transform());
        if (L > prevL) {
            hideDir = angleAxis(prevRotCoef * -15.0f, kUp) * hideDir;
            prevRotCoef = -prevRotCoef;
        }
        Move(hideDir);
        return;
    }
    InvisibleBehaviour();
}

void darknessSpider::InvisibleBehaviour() {
    if (src) src->resume();
    prevL = -100.0f;
    senseAndBehave();
}

} // namespace deeper
