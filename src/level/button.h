#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <memory>

namespace deeper {

class Material;
class elevator;

// An elevator call button, tagged "button" in the room data; pressing it asks the
// elevator for the button's state. Glows while the player aims at it.
class button : public Behaviour {
public:
    button() = default;

    const char* typeName() const override { return "button"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    void Click();
    void emission(bool sw);

    int32_t state = 0; // the elevator state this button asks for
    Ref<elevator> el;
    Color emissionColor{0.0f};
    std::shared_ptr<Material> objMaterial;
};

} // namespace deeper
