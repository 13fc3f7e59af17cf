#include "monsters/darknessSpider.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"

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
    const Camera* cam = Camera::main();
    if (!cam || !charC) return false;
    const Bounds box = charC->bounds();
    return cam->isVisible(box.min, box.max);
}

void darknessSpider::update() {
    const float dt = Time::deltaTime();
    const Vec3 centre = playerCentre();
    const bool seesPlayer = CastVisualRay(centre - transform().position());
    if (glm::length(centre - transform().position()) < kWatchedRange && watched()) {
        if (src) src->pause();
        if (!seesPlayer) return; // watched from behind cover: frozen and silent
        updateKnownPosition(centre);
        playerFounded();
        hideTimer = maxHideTime;
    }
    if (hideTimer > 0.0f) {
        hideTimer -= dt;
        // The hiding direction swings fifteen degrees one way and back on
        // alternate frames, so the spider weaves as it flees.
        hideDir = angleAxis(prevRotCoef * -15.0f, kUp) * hideDir;
        prevRotCoef = -prevRotCoef;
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
