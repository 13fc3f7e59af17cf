#pragma once

#include "level/LevelItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace deeper {

class AudioSource;
class Collider;
class Material;
class PhysicsBody;
class mapGenerator;

// A loose object the player can pick up: boxes, bottles, fuses, documents and the
// tool items, which derive from it.
//
// An item rests frozen (its body kinematic) until something disturbs it. Then it is
// simulated until it has been in contact with something for 0.2 s and the physics
// engine has put it to rest; it freezes again and files itself under the room it
// lies in, so that it is shown and hidden with that room. Items that touch remember
// each other, so lifting one wakes the ones that leaned on it. An impact plays one
// of the item's fall sounds and breaks a lamp it hits; the item glows while the
// player aims at it.
//
//   frozen     kinematic, not watched         creation (kinematic in data), settling
//   simulated  dynamic, watched (timerSwitch) startTimer: a contact, a wake-up, a throw
//   held       kinematic, collider off        the use action or the inventory
class throwable : public Behaviour, public LevelItem {
public:
    const char* typeName() const override { return "throwable"; }
    void putInLevel(mapGenerator* gen) override;
    float restingHeight() const override { return height; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onDisable() override;
    void onContactBegin(const Collision& collision) override;
    void onContactEnd(const Collision& collision) override;

    // Lets the physics engine move the item and watches it until it settles.
    void startTimer();
    // Wakes every item connected to this one through chains of contacts, each once.
    // With taken the item itself is being lifted and stays frozen.
    void affect(bool taken);
    // The highlight while the player aims at the item.
    void emission(bool sw);
    void connectThrowable(throwable& objScr);
    // Removes one entry of objScr, if listed.
    void detachThrowable(const throwable& objScr);

    // Seconds in contact an item must spend before it may freeze.
    static constexpr float kSettleTime = 0.2f;
    static constexpr Color kDocumentGlow{1.0f, 0.9215686f, 0.01568627f, 0.01f};
    static constexpr Color kItemGlow{0.0f, 1.0f, 0.0f, 0.01f};

    // Scene data.
    bool buffedPhysics = false; // continuous collision while simulated (small or fast items)
    std::vector<AssetRef<AudioClip>> fallSounds;
    bool document = false; // a collectible document
    int32_t score = 0;     // what collecting the document gives
    float height = 0.0f;   // the origin's height above the surface the item stands on

    Ref<mapGenerator> mapGen; // set by the storage or whoever creates the item

    // Taken when the item wakes.
    Ref<AudioSource> src;
    Ref<PhysicsBody> rig;
    Ref<Collider> col;
    std::shared_ptr<Material> objMaterial; // made the first time the item glows
    Color emissionColor{0.0f};

    float timer = 2.0f;                  // settle timer
    bool timerSwitch = false;            // simulated and watched until it settles
    std::vector<Ref<throwable>> touches; // items touching this one; one entry per contact
    int32_t touchesInt = 0;              // contacts with colliders other than the player's
    bool affected = false;               // woken in the current wake-up chain
    bool soundLocker = false;            // the next impact is silent

private:
    // Whether the contact is one already counted: the physics host announces a
    // body's contacts again after it was rebuilt (switched from kinematic to
    // dynamic, as waking does), and a contact must count once.
    bool knownContact(const Collider* other) const;
    void refile();
    void playFallSound();
    void makeGlowMaterial();

    std::vector<Ref<Collider>> contacts_; // colliders touching now, the player's included
};

} // namespace deeper
