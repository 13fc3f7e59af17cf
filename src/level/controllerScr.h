#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace deeper {

class GateRoomScr;

// A controller of one side of a gate room (in practice a fuse box). Activation is
// permanent; the last controller of a side to be activated opens that side's gates.
class controllerScr : public Behaviour {
public:
    controllerScr() = default;

    const char* typeName() const override { return "controllerScr"; }

    void Activate();

    // Set by the gate room's Init.
    int32_t doorId = 0; // the side it belongs to
    bool activated = false;
    Ref<GateRoomScr> gateRoom;
};

} // namespace deeper
