#pragma once

#include "platform/core/BlockAllocator.h"
#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace deeper {

class Behaviour;

// A node of the scene: name, tag, layer, active flag, a transform and components.
// It is active in the hierarchy when its own flag and every ancestor's are set.
class SceneObject final : public Handled {
public:
    using ComponentList = std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;

    SceneObject(Scene& scene, std::string&& name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // In the same blocks as components: a level makes tens of thousands at once.
    static void* operator new(size_t size) { return ComponentBlocks::shared().allocate(size); }
    static void operator delete(void* block, size_t size) { ComponentBlocks::shared().release(block, size); }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Fires enabled/disabled hooks on every behaviour whose state changes.
    void setActive(bool active);
    bool compareTag(const std::string& t) const { return tag == t; }
    // Set once Scene::destroy was called; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Takes ownership; runs creation and enabled hooks if the object is active.
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(std::make_unique<T>()));
    }
    const ComponentList& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
        for (const auto& c : components_) {
            if (T* typed = as<T>(*c)) return typed;
        }
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (T* typed = as<T>(*c)) out.push_back(typed);
        }
    }
    // On this object or its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    SceneObject* parent() const {
        Transform* p = transform_.parent();
        return p ? &p->object() : nullptr;
    }
    SceneObject* findChild(std::string_view path) const;

    // Reserves room for what a copy is about to add, so its lists grow once.
    void reserve(size_t components, size_t children) {
        components_.reserve(components);
        transform_.children_.reserve(children);
    }

private:
    friend class Scene;
    friend class Transform;
    // A final type has no subclasses, so its exact type answers the question far
    // cheaper than a cast that fails on every other component: placing a level asks
    // it hundreds of thousands of times.
    template <class T>
    static T* as(Component& c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
        } else {
            // The last few types asked about, each known to be a T or not, with
            // where its T part lies: a cast walks the whole class tree, failing or
            // not, and placing a level asks it of every part of every item (a
            // storage finds its items' LevelItems, an item its Collider). An
            // object never changes its type, and every object of one type has its
            // T part at the same place, so remembering is safe.
            struct Known {
                const std::type_info* type = nullptr;
                bool isT = false;
                std::ptrdiff_t offset = 0; // of the T part from the component, when isT
            };
            static thread_local Known known[kKnownTypes] = {};
            static thread_local size_t next = 0;
            const std::type_info* type = &typeid(c);
            for (const Known& k : known) {
                if (k.type != type) continue;
                return k.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + k.offset) : nullptr;
            }
            T* typed = dynamic_cast<T*>(&c);
            const std::ptrdiff_t offset = typed ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(&c) : 0;
            known[next++ % kKnownTypes] = {type, typed != nullptr, offset};
            return typed;
        }
    }
    static constexpr size_t kKnownTypes = 8;
    void refreshActiveInHierarchy();
    void markDestroyPending();

    // Laid out for the walks that wake and hide a level's rooms: what they read
    // of an object (its components, its flags, its transform's place in the tree)
    // spans 144 bytes, three lines of the cache however the block lies, and the
    // object takes 304 bytes where it took 320.
    uint32_t sceneSlot_ = 0; // place in the scene's object list
    uint32_t rootSlot_ = 0;  // place in the scene's root list, while a root
    bool inBatch_ = false;
    bool inBatchMark_ = false;
    Scene* scene_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_;
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
        if (T* found = child->object().getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void run(const SceneObject& o, bool inactive, std::vector<T*>& list) {
            if (!inactive && !o.activeInHierarchy()) return;
            o.getComponents<T>(list);
            for (Transform* child : o.transform().children()) run(child->object(), inactive, list);
        }
    };
    Walk::run(*this, includeInactive, out);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent()) {
        if (T* found = o->getComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return object_->getComponentsInChildren<T>(includeInactive);
}

} // namespace deeper
