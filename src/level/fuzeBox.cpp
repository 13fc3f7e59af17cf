/*
 * Switches a box's glow through its material's emission keyword and takes a fitted fuse in as a
 * child. start() fetches the material that emission() needs; without one, emission() does nothing.
 */
#include "level/fuzeBox.h"

#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace deeper {

void fuzeBox::visitFields(FieldVisitor& v) { field(v, "placedFuzePos", placedFuzePos); }

void fuzeBox::start() {
    emissionColor = Color{0.0f, 1.0f, 0.0f, 0.01f};
    // A box drawn without a renderer of its own simply does not glow.
    if (auto* renderer = getComponent<MeshRenderer>()) objMaterial = renderer->material();
    if (objMaterial) objMaterial->setColor("_EmissionColor", emissionColor);
}

void fuzeBox::emission(bool sw) {
    if (!objMaterial) return;
    if (sw) {
        objMaterial->enableKeyword("_EMISSION");
    } else {
        objMaterial->disableKeyword("_EMISSION");
    }
}

void fuzeBox::PlaceFuze(SceneObject& fuze) {
    Activate();
    emission(false);
    // The pose is set after the parent, so the fuse ends at placedFuzePos whatever the reparenting
    // did.
    fuze.transform().setParent(&transform());
    fuze.transform().setPosition(placedFuzePos->position());
    fuze.transform().setRotation(placedFuzePos->rotation());
}

} // namespace deeper
