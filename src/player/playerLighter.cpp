/*
 * Switches the player's light with a sound and keeps the flame object in step with it. The light's
 * enabled state is the only record of whether the lighter burns: Switch flips it, and update reads
 * it each frame to show and flicker the flame.
 */
#include "player/playerLighter.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

#include <cmath>

namespace deeper {

void playerLighter::visitFields(FieldVisitor& v) {
    field(v, "flame", flame);
    field(v, "lighterSounds", lighterSounds);
}

void playerLighter::awake() {
    light_ = getComponent<Light>();
    src_ = getComponent<AudioSource>();
    // The size is taken before update first changes it; every flicker is computed from this value,
    // so the changes never add up.
    if (SceneObject* f = flame.get()) flameScale_ = f->transform().localScale();
}

bool playerLighter::burning() const {
    const Light* l = light_.get();
    return l && l->enabled();
}

void playerLighter::Switch() {
    Light* l = light_.get();
    if (!l) return;
    const bool lit = !l->enabled();
    l->setEnabled(lit);
    showFlame(lit);
    // The index is checked against the list below, so a list with one clip sounds on lighting and
    // is silent on putting out.
    const size_t sound = lit ? 0 : 1;
    AudioSource* source = src_.get();
    if (source && sound < lighterSounds.size() && lighterSounds[sound]) {
        source->setClip(lighterSounds[sound]);
        source->play();
    }
}

void playerLighter::update() {
    // The touch canvas switches the light itself; the flame follows whoever did.
    const bool lit = burning();
    showFlame(lit);
    SceneObject* f = flame.get();
    if (!lit || !f) return;
    // A flame licks upward: taller and thinner by turns, never the same twice a second.
    const float t = Time::time();
    // The two waves together stay within 0.2 either way, so the height runs from 0.8 to 1.2 of the
    // authored size and the width from 0.9 to 1.1.
    const float lick = 0.12f * std::sin(t * 23.0f) + 0.08f * std::sin(t * 37.0f + 1.3f);
    f->transform().setLocalScale(Vec3{flameScale_.x * (1.0f - lick * 0.5f), flameScale_.y * (1.0f + lick),
                                      flameScale_.z * (1.0f - lick * 0.5f)});
}

void playerLighter::showFlame(bool lit) {
    SceneObject* f = flame.get();
    // update calls this every frame, so setActive is called only when the state really changes.
    if (f && f->activeSelf() != lit) f->setActive(lit);
}

} // namespace deeper
