#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deeper {

// The automatic sliding door between two rooms. The generator copies the door
// template for every corridor of the room tree and tells the copy which two cells
// it joins; opening, closing and blocking come with the door's own behaviour.
class AutomaticDoorScr : public Behaviour {
public:
    AutomaticDoorScr() = default;
    // Copies the configuration only, never the door's state.
    AutomaticDoorScr(const AutomaticDoorScr& other);

    const char* typeName() const override { return "AutomaticDoorScr"; }
    void visitFields(FieldVisitor& v) override;

    bool playerHere = false; // the player entered the doorway since the door last started to close
    int firstX = 0;          // the cell the connection was made from
    int firstY = 0;
    int secondX = 0; // the cell it was made towards
    int secondY = 0;
    bool firstMovingOut = false;
    Ref<SceneObject> door;   // the moving leaf
    float manageTime = 0.0f; // seconds for a full opening or closing
    int entities = 0;        // entities inside the doorway
    bool open = false;
    float blockDoorTimer = 0.0f; // seconds of blocking left
    bool blocked = false;
};

} // namespace deeper
