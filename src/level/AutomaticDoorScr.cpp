#include "level/AutomaticDoorScr.h"

#include "platform/core/Fields.h"

namespace deeper {

AutomaticDoorScr::AutomaticDoorScr(const AutomaticDoorScr& other)
    : Behaviour(other),
      firstX(other.firstX),
      firstY(other.firstY),
      secondX(other.secondX),
      secondY(other.secondY),
      firstMovingOut(other.firstMovingOut),
      door(other.door),
      manageTime(other.manageTime) {}

void AutomaticDoorScr::visitFields(FieldVisitor& v) {
    field(v, "firstX", firstX);
    field(v, "firstY", firstY);
    field(v, "secondX", secondX);
    field(v, "secondY", secondY);
    field(v, "firstMovingOut", firstMovingOut);
    field(v, "door", door);
    field(v, "manageTime", manageTime);
}

} // namespace deeper
