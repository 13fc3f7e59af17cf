#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

class Prefab;
class Scene;
class SceneObject;
class Transform;

// Copies a tree: every object, every component (through its copy constructor),
// with references inside the copied tree remapped onto the copies and references
// outside it kept. Creation and enabled hooks run once the whole copy exists.
SceneObject& Instantiate(const SceneObject& original, Scene& scene, Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Scene& scene, Transform* parent = nullptr);
// The copy is placed at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, Scene& scene, Vec3 position, Quat rotation,
                         Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Scene& scene, Vec3 position, Quat rotation,
                         Transform* parent = nullptr);

} // namespace deeper
