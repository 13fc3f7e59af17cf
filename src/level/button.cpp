/*
 * Passes a press to the elevator as a request and switches the button's glow by a material
 * keyword.
 */
#include "level/button.h"

#include "level/elevator.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace deeper {

void button::visitFields(FieldVisitor& v) {
    field(v, "state", state);
    field(v, "el", el);
}

void button::start() {
    emissionColor = Color{0.0f, 1.0f, 0.0f, 0.01f};
    // Without a renderer objMaterial stays null, and emission then does nothing.
    if (auto* renderer = getComponent<MeshRenderer>()) objMaterial = renderer->material();
    if (objMaterial) objMaterial->setColor("_EmissionColor", emissionColor);
}

// Sets the same two fields as elevator::chngState; the elevator acts on them in its next free
// update.
void button::Click() {
    el->changeState = true;
    el->needState = static_cast<uint8_t>(state);
}

void button::emission(bool sw) {
    if (!objMaterial) return;
    if (sw) {
        objMaterial->enableKeyword("_EMISSION");
    } else {
        objMaterial->disableKeyword("_EMISSION");
    }
}

} // namespace deeper
