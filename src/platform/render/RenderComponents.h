#pragma once

namespace deeper {

// Registers MeshRenderer, Camera, Light, TextMesh and RenderEnvironment with the
// component registry, and the shared built-in meshes ("meshes/builtin/cube", ...)
// with the asset cache. Call once at start-up (and again after Assets::clear()).
void registerRenderComponents();

} // namespace deeper
