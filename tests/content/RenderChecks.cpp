/*
 * Answers the content tests' questions about renderers; the dynamic_cast turns an empty reference,
 * or one to something other than a MeshRenderer, into null or false.
 */
#include "ContentSupport.h"

#include "platform/render/MeshRenderer.h"

namespace deeper::content {

bool drawsSomething(const SceneObject& o) { return o.getComponentInChildren<MeshRenderer>(true) != nullptr; }

const SceneObject* rendererOf(const RefBase& renderer) {
    const auto* r = dynamic_cast<const MeshRenderer*>(renderer.getHandled());
    return r ? &r->object() : nullptr;
}

bool firstMaterialGlows(const RefBase& renderer) {
    const auto* r = dynamic_cast<const MeshRenderer*>(renderer.getHandled());
    const auto material = r ? r->sharedMaterial() : nullptr;
    return material && material->isKeywordEnabled("_EMISSION");
}

} // namespace deeper::content
