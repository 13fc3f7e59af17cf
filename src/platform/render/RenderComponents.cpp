/*
 * Connects render component types to the names they are registered under, then fills the asset
 * cache with the built-in shapes, so a single call makes both kinds of name available.
 */
#include "platform/render/RenderComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/TextMesh.h"

namespace deeper {

void registerRenderComponents() {
    ComponentRegistry::registerCopyable<MeshRenderer>("MeshRenderer");
    ComponentRegistry::registerType<Camera>("Camera");
    ComponentRegistry::registerCopyable<Light>("Light");
    ComponentRegistry::registerType<TextMesh>("TextMesh");
    ComponentRegistry::registerType<RenderEnvironment>("RenderEnvironment");
    Mesh::registerBuiltins();
}

} // namespace deeper
