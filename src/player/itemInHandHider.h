#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace deeper {

class testPlayer;

// A trigger volume that travels with the held item: while it overlaps scenery
// the item is put away, so that it never shows through a wall. The player's own
// colliders, other trigger volumes and pick-up items do not count.
class itemInHandHider : public Behaviour {
public:
    const char* typeName() const override { return "itemInHandHider"; }
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    bool prohibitToShow = false;
    Ref<testPlayer> playerScr; // set by the player when it is created
    int32_t counter = 0;       // scenery colliders inside the volume

private:
    static bool counts(const Collider& other);
};

} // namespace deeper
