#pragma once

#include "platform/core/SceneObject.h"
#include "platform/data/Prefab.h"
#include "platform/math/MathTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace deeper {
class BoxCollider;
class MeshRenderer;
} // namespace deeper

namespace deeper::content {

// Points the asset loader at the data folder and the build's generated assets,
// and registers every component type the content uses (once per test program).
void prepareContent();

std::shared_ptr<Prefab> prefab(const std::string& path);

// The paths a catalogue prefab lists, in order.
std::vector<std::string> cataloguePaths(const std::string& cataloguePath);

struct WorldBox {
    Vec3 lo;
    Vec3 hi;
    bool overlaps(const WorldBox& o) const;
    bool contains(Vec3 p) const;
};

WorldBox worldBox(const BoxCollider& collider);
// The solid (non-trigger) boxes under root as world boxes: every box collider
// and every box of a merged shell (CompoundCollider). Objects in `skip` are left out.
std::vector<WorldBox> solidBoxes(const SceneObject& root, const std::vector<const SceneObject*>& skip = {});

// Renderer checks, kept apart from the physics headers.
// The object or one of its parts draws something.
bool drawsSomething(const SceneObject& o);
// The object of the renderer a reference names, or null.
const SceneObject* rendererOf(const RefBase& renderer);
bool firstMaterialGlows(const RefBase& renderer);

} // namespace deeper::content
