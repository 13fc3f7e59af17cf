/*
 * Keeps a scene node, its components and its place in the active hierarchy in step. The node
 * points its transform back at itself, so tree walks over transforms can return to objects.
 * Activity is cached per node: a change of the own flag is combined with the parent's cached
 * result, and the scene is told only if the outcome differs.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace deeper {

SceneObject::SceneObject(Scene& scene, std::string&& objectName) : name(std::move(objectName)), scene_(&scene) {
    transform_.object_ = this;
}

SceneObject::~SceneObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    if (component->isTransform()) throw GameError("an object has exactly one Transform");
    // The back pointer and the list entry must exist before the scene refreshes the behaviour, so
    // that its hooks can reach their object.
    component->object_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (auto* behaviour = added.asBehaviour()) scene_->refreshBehaviour(*this, *behaviour);
    return added;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const SceneObject* p = parent();
    // With an inactive parent, setting the own flag leaves this false.
    const bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->refreshTree(*this);
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

void SceneObject::markDestroyPending() {
    destroyPending_ = true;
    for (Transform* child : transform_.children()) child->object().markDestroyPending();
}

} // namespace deeper
