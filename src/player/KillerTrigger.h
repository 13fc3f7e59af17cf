#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>
#include <string>

namespace deeper {

// A killing volume: the player entering it dies at once, with killMessage as the
// cause. Anything else passes through.
class KillerTrigger final : public Behaviour {
public:
    const char* typeName() const override { return "KillerTrigger"; }
    void visitFields(FieldVisitor& v) override;
    void onTriggerEnter(Collider& other) override;

    std::string killMessage;        // the cause of death the death screen shows, in English
    int32_t killMessageTextId = -1; // its general text in the player's language, when set
};

} // namespace deeper
