#pragma once

#include "platform/math/MathTypes.h"

#include <cstddef>

namespace deeper {

class Prefab;
class Scene;
class SceneObject;
class Transform;

// Copies a tree: every object, every component (a new one given the original's
// declared fields, see copyFields),
// with references inside the copied tree remapped onto the copies and references
// outside it kept. Creation and enabled hooks run once the whole copy exists.
// The copy's root is named after the original with "(Clone)" appended, as the
// game recognises copies by name (a copied fuse is "fuze(Clone)").
SceneObject& Instantiate(const SceneObject& original, Scene& scene, Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Scene& scene, Transform* parent = nullptr);
// The copy is placed at a world position and rotation.
SceneObject& Instantiate(const SceneObject& original, Scene& scene, Vec3 position, Quat rotation,
                         Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Scene& scene, Vec3 position, Quat rotation, Transform* parent = nullptr);

// For loaders that build a nested prefab into a file: the same copy, keeping the
// original's name.
SceneObject& copyKeepingName(const SceneObject& original, Scene& scene, Transform* parent);

// While one is open, a tree in an inactive hierarchy (a template, which never
// wakes) is read once into a flat plan of its objects and their components'
// fields, and every further copy of it is made from the plan: a level copies the
// same few dozen templates thousands of times, and reading them again each time
// costs more than making the copies. Whoever opens one promises that no template
// changes while it is open; the plans go when the outermost one closes, but for
// those of trees under a lasting holder (below).
class CopyPlanScope {
public:
    CopyPlanScope();
    ~CopyPlanScope();
    CopyPlanScope(const CopyPlanScope&) = delete;
    CopyPlanScope& operator=(const CopyPlanScope&) = delete;
};

// A holder whose trees do not change once made (a prefab's): the plans of the
// trees right under it stay after their scope closes, until they are dropped, so
// that every level after the first copies its rooms and items without reading
// them again. Plans are still used only while a scope is open.
void keepCopyPlansUnder(const SceneObject& holder);
// The holder's trees are about to change: their plans go now, and new ones are
// kept again.
void dropCopyPlansUnder(const SceneObject& holder);
// The holder goes: its plans go, and no more are kept for it.
void stopKeepingCopyPlansUnder(const SceneObject& holder);
// Reads the plan of a tree under a lasting holder now, if it has none: a scene
// that will copy its templates soon reads them while it loads, and their plans'
// parts then lie together, away from what the copies make.
void prepareCopyPlan(const SceneObject& root);
// The components the plans hold (each planned component of a type copied from a
// prototype has one): tests that count live objects leave them out.
size_t componentsHeldByCopyPlans();

} // namespace deeper
