#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

#include <cstdint>
#include <vector>

namespace deeper {

class mapGenerator;

// A loose object the player can pick up: boxes, bottles, fuses and documents.
// Storages place them on their spawn points, lifted by `height`, and tell them the
// generator they belong to. Settling, impacts and wake-up chains come with the
// item's physics.
class throwable : public Behaviour {
public:
    throwable() = default;
    // Copies the configuration only; the generator link is set by whoever places the copy.
    throwable(const throwable& other);

    const char* typeName() const override { return "throwable"; }
    void visitFields(FieldVisitor& v) override;
    // A document counts towards the collectibles of the level once it exists.
    void awake() override;

    bool buffedPhysics = false; // continuous collision while simulated (small or fast items)
    std::vector<AssetRef<AudioClip>> fallSounds;
    bool document = false; // a collectible document
    int32_t score = 0;     // what collecting the document gives
    float height = 0.0f;   // the origin's height above the surface the item stands on

    Ref<mapGenerator> mapGen; // set by the storage or whoever creates the item
};

} // namespace deeper
