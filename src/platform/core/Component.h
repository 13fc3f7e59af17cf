#pragma once

#include "platform/core/ComponentBlocks.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace deeper {

class Behaviour;
class SceneObject;
class Transform;
class Scene;
class FieldVisitor;
class OperationVisitor;
struct ComponentType;

// Something attached to a scene object. Behaviours add hooks; host components
// (colliders, lights, renderers) are components too.
class Component : public Handled {
public:
    Component() = default;
    // Components are never assigned; a clone is a new component given the
    // original's declared fields (ComponentRegistry, copyFields), so no type
    // repeats its field list in a copy constructor.
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Every component lives in the scene's blocks (see ComponentBlocks); a
    // destroyed one gives back the block its own type took.
    static void* operator new(size_t size) { return ComponentBlocks::shared().allocate(size); }
    static void operator delete(void* block, size_t size) { ComponentBlocks::shared().release(block, size); }

    virtual const char* typeName() const = 0;
    // Names every configurable field once (loading, cloning, inspecting).
    virtual void visitFields(FieldVisitor&) {}
    // Names every operation that data may bind to (button clicks).
    virtual void visitOperations(OperationVisitor&) {}

    // What the scene asks of every component it adds, activates, copies or
    // destroys: a level asks it hundreds of thousands of times in one frame, so it
    // reads a flag the behaviour set, not a cast or a virtual call (defined in
    // Behaviour.h, which a caller includes).
    inline Behaviour* asBehaviour();
    virtual bool isTransform() const { return false; }

    SceneObject& object() const { return *object_; }
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;
    bool compareTag(const std::string& tag) const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    // How the registry makes and clones this type; set by the loader and by
    // Instantiate so that copies need no look-up by name.
    const ComponentType* componentType = nullptr;

protected:
    // Only for copying a prototype that was never attached (ComponentType::clone):
    // the copy is a new object with its own handle, on no object yet, of the
    // same type. Copying an attached component would copy its scene state.
    Component(const Component& other)
        : Handled(other), componentType(other.componentType), isBehaviour_(other.isBehaviour_) {}

private:
    friend class SceneObject;
    friend class Behaviour;
    SceneObject* object_ = nullptr;
    bool isBehaviour_ = false;
};

} // namespace deeper
