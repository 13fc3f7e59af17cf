#include "objects/throwable.h"

#include "level/mapGenerator.h"
#include "lighting/LightScr.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace deeper {

namespace {

bool isPlayer(const SceneObject* o) { return o && o->name == "Player"; }

} // namespace

void throwable::visitFields(FieldVisitor& v) {
    field(v, "buffedPhysics", buffedPhysics);
    field(v, "fallSounds", fallSounds);
    field(v, "document", document);
    field(v, "score", score);
    field(v, "height", height);
}

void throwable::awake() {
    col = getComponent<Collider>();
    src = getComponent<AudioSource>();
    rig = getComponent<PhysicsBody>();
    touches.clear();
    if (document) ++mapGenerator::collectiblesOnLevel;
    emissionColor = document ? kDocumentGlow : kItemGlow;
}

void throwable::makeGlowMaterial() {
    // The glow needs a copy of the material for this item alone, made the first time
    // it glows: a level holds thousands of items the player never aims at. An item
    // drawn by its children (a tool's model) glows through its first drawn part.
    MeshRenderer* renderer = getComponent<MeshRenderer>();
    if (!renderer) renderer = getComponentInChildren<MeshRenderer>(true);
    if (renderer) objMaterial = renderer->material();
    if (objMaterial) objMaterial->setColor("_EmissionColor", emissionColor);
}

void throwable::startTimer() {
    if (rig) {
        rig->setKinematic(false);
        if (buffedPhysics) rig->setCollisionDetection(CollisionDetection::Continuous);
        rig->wakeUp();
    }
    timer = kSettleTime;
    timerSwitch = true;
}

void throwable::update() {
    if (!timerSwitch) return;
    if (timer > 0.0f) {
        if (touchesInt < 1) {
            refile(); // in the air: follow the rooms it falls through
        } else {
            timer -= Time::deltaTime();
        }
        return;
    }
    if (rig && rig->velocity() != Vec3{0.0f}) return;
    refile();
    if (rig) {
        rig->setCollisionDetection(CollisionDetection::Discrete);
        rig->setKinematic(true);
    }
    timerSwitch = false;
    touchesInt = 0;
    contacts_.clear(); // freezing drops the contacts without ends
    affected = false;
}

void throwable::putInLevel(mapGenerator* gen) { mapGen = gen; }

void throwable::refile() {
    // Items outside a generated level (a menu's props, a test bench) have no rooms.
    if (!mapGen) return;
    Transform& room = mapGen->getRoomTransform(transform().position());
    if (transform().parent() != &room) transform().setParent(&room);
}

void throwable::affect(bool taken) {
    if (affected) return;
    affected = true;
    // Waking one may reach back here through its own list; this list is done first.
    std::vector<Ref<throwable>> chain;
    chain.swap(touches);
    for (const Ref<throwable>& other : chain) {
        if (other) other->affect(false);
    }
    if (!taken) startTimer();
}

void throwable::emission(bool sw) {
    if (!objMaterial && sw) makeGlowMaterial();
    if (!objMaterial) return;
    if (sw) {
        objMaterial->enableKeyword("_EMISSION");
    } else {
        objMaterial->disableKeyword("_EMISSION");
    }
}

void throwable::connectThrowable(throwable& objScr) { touches.emplace_back(&objScr); }

void throwable::detachThrowable(const throwable& objScr) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Ref<throwable>& t) { return t.get() == &objScr; });
    if (it != touches.end()) touches.erase(it);
}

void throwable::onDisable() {
    // Switched off while falling: landing when the room shows again is silent.
    if (rig && !rig->isKinematic()) soundLocker = true;
}

void throwable::playFallSound() {
    if (!src || fallSounds.empty()) return;
    if (!src->isPlaying() && !soundLocker) {
        src->setClip(fallSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(fallSounds.size())))]);
        src->play();
    }
}

bool throwable::knownContact(const Collider* other) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Ref<Collider>& c) { return c.get() == other; });
}

void throwable::onContactBegin(const Collision& collision) {
    if (knownContact(collision.collider)) return;
    contacts_.emplace_back(collision.collider);
    SceneObject* other = collision.object;
    if (!isPlayer(other)) {
        playFallSound();
        soundLocker = false;
        ++touchesInt;
    }
    startTimer();
    if (!other) return;
    if (other->compareTag("light")) {
        if (auto* lamp = other->getComponent<LightScr>()) lamp->destroy();
    }
    if (other->compareTag("throwable")) {
        if (auto* item = other->getComponent<throwable>()) {
            connectThrowable(*item);
            item->connectThrowable(*this);
        }
    }
}

void throwable::onContactEnd(const Collision& collision) {
    auto known = std::find_if(contacts_.begin(), contacts_.end(),
                              [&](const Ref<Collider>& c) { return c.get() == collision.collider; });
    if (known == contacts_.end()) return; // dropped when the item froze
    contacts_.erase(known);
    SceneObject* other = collision.object;
    if (!isPlayer(other)) --touchesInt;
    if (other && other->compareTag("throwable")) {
        if (auto* item = other->getComponent<throwable>()) detachThrowable(*item);
    }
}

} // namespace deeper
