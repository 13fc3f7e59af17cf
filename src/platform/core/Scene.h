#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/SequenceRunner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace deeper {

class Behaviour;

// Owns the objects of one loaded scene and runs their hooks.
//
// Lifecycle: an object is created active. A behaviour's awake runs the first time
// its object is active in the hierarchy, then onEnable while it is enabled; start
// runs in the next start phase, before its first update. Destroying is deferred to
// the end of the frame: onDisable (if it was live), then onDestroy (if awake ran).
// Deactivating an object ends its behaviours' sequences.
class Scene {
public:
    explicit Scene(std::string name = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // The first active object with this name, depth first from the roots in
    // creation order; a path "a/b/c" starts at a root named "a".
    SceneObject* find(std::string_view name) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;

    // Deferred to the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // At once; only for objects no hook is walking (loaders, tests).
    void destroyImmediate(SceneObject& object);

    const std::vector<SceneObject*>& roots() const;
    size_t objectCount() const { return objects_.size(); }
    // Behaviours waiting for their first start, with the slots of any that left
    // before it; tests watch it for leaks.
    size_t pendingStartCount() const { return pendingStarts_.size(); }
    SequenceRunner& sequences() { return sequences_; }

    // Frame phases, called by the frame loop.
    void runStarts();
    void runUpdates();
    void flushDestroys();
    void applicationQuit();

    // While a batch is open, new objects and components wait with their hooks
    // until the batch closes; Instantiate builds a whole tree this way.
    class ActivationBatch {
    public:
        explicit ActivationBatch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }
        ~ActivationBatch();
        // Leaves what was built asleep (a load that failed halfway).
        void discard() { discard_ = true; }
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

    private:
        Scene& scene_;
        bool discard_ = false;
    };

    // The scene the frame loop runs; statics of the game look things up here.
    static Scene* active() { return active_; }
    static void setActive(Scene* scene) { active_ = scene; }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;

    void refreshTree(SceneObject& root);
    void wakeTops(const std::vector<SceneObject*>& tops);
    void addToBatch(SceneObject& object) {
        if (object.inBatch_) return;
        object.inBatch_ = true;
        object.inBatchMark_ = true;
        batched_.push_back(&object);
    }
    class Walk;
    // A behaviour of object was added or switched: while a batch is open (a copy
    // being made) it only marks its object to wake, inline, since a level adds
    // tens of thousands; otherwise its hooks are due now.
    void refreshBehaviour(SceneObject& object, Behaviour& behaviour) {
        if (batchDepth_ > 0) {
            addToBatch(object);
        } else {
            refreshBehaviourNow(behaviour);
        }
    }
    void refreshBehaviourNow(Behaviour& behaviour);
    void refreshLive(Behaviour& behaviour, const Walk& walk);
    void wake(Behaviour& behaviour);
    void enterLive(Behaviour& behaviour);
    void leaveLive(Behaviour& behaviour);
    void forget(Behaviour& behaviour);
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void collectTree(SceneObject& root, std::vector<SceneObject*>& out);
    void unlinkFromRoots(SceneObject& object);
    void addRoot(SceneObject& object);
    void compactUpdates();
    void dropEmptyTails();
    void compactPendingStarts();
    // Drops the null slots of a behaviour list and renumbers the slots the behaviours keep.
    static void compactList(std::vector<Behaviour*>& list, int Behaviour::*slot, bool& dirty);

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Removed roots leave a hole that is closed before anyone reads the list, so
    // that destroying hundreds of free-standing objects stays linear.
    mutable std::vector<SceneObject*> roots_;
    mutable bool rootsDirty_ = false;
    std::vector<Behaviour*> updates_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<SceneObject*> batched_;
    std::vector<SceneObject*> spareBatched_; // lent to a closing batch, see ~ActivationBatch
    std::vector<SceneObject*> spareTops_;
    SequenceRunner sequences_;
    int batchDepth_ = 0;
    std::vector<SceneObject*> walking_; // the objects the walks are in, see refreshTree
    bool updatesDirty_ = false;
    bool updating_ = false; // the update phase is walking updates_
    bool startsDirty_ = false;
    bool discardBatch_ = false;
    bool tearingDown_ = false;
    static inline Scene* active_ = nullptr;
};

template <class T>
T* Scene::findComponent() const {
    for (SceneObject* root : roots()) {
        if (T* found = root->getComponentInChildren<T>(false)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents() const {
    std::vector<T*> out;
    for (SceneObject* root : roots()) {
        auto part = root->getComponentsInChildren<T>(false);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace deeper
