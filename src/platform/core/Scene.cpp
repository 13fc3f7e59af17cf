#include "platform/core/Scene.h"

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentBlocks.h"
#include "platform/core/Guard.h"

#include <algorithm>

namespace deeper {
namespace {

// The log line names the object, the type and the hook; it is built only when a
// hook fails, and out of line, since hooks run by the tens of thousands when a
// level is placed and each caller would otherwise make room for its strings.
[[gnu::noinline, gnu::cold]] void reportHookFailure(Behaviour& b, const char* hook, const std::exception_ptr& failure) {
    logFailure(b.name() + "/" + b.typeName() + "." + hook, failure);
}

template <class F>
void runHook(Behaviour& b, const char* hook, F&& step) {
    try {
        step();
    } catch (...) {
        reportHookFailure(b, hook, std::current_exception());
    }
}

} // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    tearingDown_ = true;
    // Every object gets its disabled and destroyed hooks, the newest root first.
    while (!roots().empty()) destroyNow(*roots_.back());
    if (active_ == this) active_ = nullptr;
    ComponentBlocks::shared().releaseEmptyRegions(ComponentBlocks::kKeptForTheNextScene);
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    created.sceneSlot_ = static_cast<uint32_t>(objects_.size());
    objects_.push_back(std::move(object));
    if (parent) {
        created.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&created.transform_);
        created.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        addRoot(created);
    }
    return created;
}

SceneObject* Scene::find(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = name.substr(0, slash);
        for (SceneObject* root : roots()) {
            if (root->name != first || !root->activeInHierarchy()) continue;
            SceneObject* found = root->findChild(name.substr(slash + 1));
            if (found && found->activeInHierarchy()) return found;
        }
        return nullptr;
    }
    struct Walk {
        static SceneObject* run(SceneObject& o, std::string_view n) {
            if (!o.activeInHierarchy()) return nullptr;
            if (o.name == n) return &o;
            for (Transform* child : o.transform().children()) {
                if (SceneObject* found = run(child->object(), n)) return found;
            }
            return nullptr;
        }
    };
    for (SceneObject* root : roots()) {
        if (SceneObject* found = Walk::run(*root, name)) return found;
    }
    return nullptr;
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    object.markDestroyPending();
    pendingDestroy_.emplace_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.isTransform()) {
        destroy(component.object());
        return;
    }
    pendingComponentDestroy_.emplace_back(&component);
}

void Scene::destroyImmediate(SceneObject& object) { destroyNow(object); }

Scene::ActivationBatch::~ActivationBatch() {
    if (discard_) scene_.discardBatch_ = true;
    if (--scene_.batchDepth_ > 0) return;
    // The lists are lent out and given back, so that the thousands of copies a level
    // makes grow none; a batch closed by a hook below finds them empty and grows its own.
    std::vector<SceneObject*> batched = std::move(scene_.batched_);
    scene_.batched_ = std::move(scene_.spareBatched_);
    scene_.batched_.clear();
    std::vector<SceneObject*> tops = std::move(scene_.spareTops_);
    tops.clear();
    for (SceneObject* o : batched) o->inBatch_ = false;
    if (scene_.discardBatch_) {
        scene_.discardBatch_ = false;
        for (SceneObject* o : batched) o->inBatchMark_ = false;
    } else {
        if (batched.size() == 1) {
            tops.push_back(batched.front()); // alone (a loose item), it is its own top
        } else {
            for (SceneObject* o : batched) {
                // A parent that is itself batched wakes the whole subtree at once.
                bool covered = false;
                for (SceneObject* p = o->parent(); p && !covered; p = p->parent()) covered = p->inBatchMark_;
                if (!covered) tops.push_back(o);
            }
        }
        for (SceneObject* o : batched) o->inBatchMark_ = false;
        scene_.wakeTops(tops);
    }
    batched.clear();
    scene_.spareBatched_ = std::move(batched);
    tops.clear();
    scene_.spareTops_ = std::move(tops);
}

void Scene::wakeTops(const std::vector<SceneObject*>& tops) {
    // A copy is one tree, so nothing runs before its one top is walked; where there
    // are more, the hooks of one may destroy the next, which is asked after by handle.
    if (tops.size() == 1) {
        refreshTree(*tops.front());
        return;
    }
    std::vector<Ref<SceneObject>> asked(tops.begin(), tops.end());
    for (const auto& top : asked) {
        if (SceneObject* alive = top.get()) refreshTree(*alive);
    }
}

// The objects the walks are in, innermost last. Hooks may destroy one there and
// then, which clears its entry: asking the handle table instead would give a
// handle to every part of every room a level places, and most need none.
class Scene::Walk {
public:
    Walk(std::vector<SceneObject*>& walking, SceneObject& object) : walking_(walking), depth_(walking.size()) {
        walking.push_back(&object);
    }
    ~Walk() { walking_.pop_back(); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    bool alive() const { return walking_[depth_] != nullptr; }
    bool outermost() const { return depth_ == 0; }
    // Clears every walk in an object of the destroyed tree.
    static void forget(std::vector<SceneObject*>& walking, const std::vector<SceneObject*>& tree) {
        for (SceneObject*& o : walking) {
            if (o && std::find(tree.begin(), tree.end(), o) != tree.end()) o = nullptr;
        }
    }

private:
    std::vector<SceneObject*>& walking_;
    size_t depth_;
};

void Scene::refreshTree(SceneObject& root) {
    if (batchDepth_ > 0) {
        addToBatch(root);
        return;
    }
    // Hooks may add components or children, or destroy the object there and then;
    // walk by index and re-read sizes.
    const Walk walk(walking_, root);
    for (size_t i = 0; walk.alive() && i < root.components_.size(); ++i) {
        if (auto* behaviour = root.components_[i]->asBehaviour()) refreshLive(*behaviour, walk);
    }
    for (size_t i = 0; walk.alive() && i < root.transform_.children_.size(); ++i) {
        SceneObject& child = root.transform_.children_[i]->object();
        const bool now = child.activeSelf_ && root.activeInHierarchy_;
        const bool changed = now != child.activeInHierarchy_;
        if (changed) child.activeInHierarchy_ = now;
        // An object with nothing on it or under it (a spawn point) has nothing
        // to wake: a level holds twenty thousand of them.
        if (child.components_.empty() && child.transform_.children_.empty()) continue;
        if (changed || now) refreshTree(child); // a batch may hold behaviours not woken yet
    }
    if (walk.outermost()) dropEmptyTails();
}

// A room hidden right after it was woken leaves the tails of the frame's lists
// empty; they go when the outermost walk ends, so that the lists keep to what is
// live (and in the cache) instead of growing by every behaviour of a level until
// the next frame compacts them. The update phase walks its list up to the size it
// had when it began, so that list keeps its tail while it runs.
void Scene::dropEmptyTails() {
    if (!updating_) {
        while (!updates_.empty() && !updates_.back()) updates_.pop_back();
    }
    while (!pendingStarts_.empty() && !pendingStarts_.back()) pendingStarts_.pop_back();
}

void Scene::refreshBehaviourNow(Behaviour& b) {
    const Walk walk(walking_, b.object());
    refreshLive(b, walk);
}

// A hook that destroys the object there and then takes the behaviour with it;
// nothing of either is read after a hook that did. The walk is in b's object.
// Inlined into the walks, which call out only when a hook is due.
[[gnu::always_inline]] inline void Scene::refreshLive(Behaviour& b, const Walk& walk) {
    if (b.destroyed_) return;
    SceneObject& object = b.object();
    if (object.activeInHierarchy_ && !b.awakened_) {
        wake(b);
        if (!walk.alive()) return;
    }
    const bool shouldBeLive = b.enabled_ && b.awakened_ && object.activeInHierarchy_ && !b.destroyed_;
    if (shouldBeLive && !b.live_) {
        enterLive(b);
    } else if (!shouldBeLive && b.live_) {
        leaveLive(b);
        // Deactivation ends the object's sequences; disabling the behaviour does not.
        if (walk.alive() && !object.activeInHierarchy_ && b.sequencesStarted_) sequences_.stopAll(b);
    } else if (!object.activeInHierarchy_ && b.sequencesStarted_) {
        sequences_.stopAll(b);
    }
}

// Out of line with the other hooks, so that the walks over a level's behaviours
// inline the checks above and call out only when a hook is due.
[[gnu::noinline]] void Scene::wake(Behaviour& b) {
    b.awakened_ = true;
    runHook(b, "awake", [&] { b.awake(); });
}

[[gnu::noinline]] void Scene::enterLive(Behaviour& b) {
    b.live_ = true;
    if (b.wantsUpdate_ && b.updateSlot_ < 0) {
        b.updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(&b);
    }
    if (!b.started_ && b.startSlot_ < 0) {
        b.startSlot_ = static_cast<int>(pendingStarts_.size());
        pendingStarts_.push_back(&b);
    }
    runHook(b, "onEnable", [&] { b.onEnable(); });
}

[[gnu::noinline]] void Scene::leaveLive(Behaviour& b) {
    b.live_ = false;
    // Out of the frame's lists until it comes back: a large scene keeps most of its
    // behaviours switched off (hidden rooms), and walking past them every frame
    // would cost more than all the live ones.
    if (b.updateSlot_ >= 0 && static_cast<size_t>(b.updateSlot_) < updates_.size() &&
        updates_[static_cast<size_t>(b.updateSlot_)] == &b) {
        updates_[static_cast<size_t>(b.updateSlot_)] = nullptr;
        updatesDirty_ = true;
    }
    b.updateSlot_ = -1;
    if (b.startSlot_ >= 0 && static_cast<size_t>(b.startSlot_) < pendingStarts_.size() &&
        pendingStarts_[static_cast<size_t>(b.startSlot_)] == &b) {
        pendingStarts_[static_cast<size_t>(b.startSlot_)] = nullptr;
        startsDirty_ = true;
    }
    b.startSlot_ = -1;
    runHook(b, "onDisable", [&] { b.onDisable(); });
}

void Scene::forget(Behaviour& b) {
    if (b.updateSlot_ >= 0 && static_cast<size_t>(b.updateSlot_) < updates_.size() &&
        updates_[static_cast<size_t>(b.updateSlot_)] == &b) {
        updates_[static_cast<size_t>(b.updateSlot_)] = nullptr;
        updatesDirty_ = true;
    }
    b.updateSlot_ = -1;
    if (b.startSlot_ >= 0 && static_cast<size_t>(b.startSlot_) < pendingStarts_.size() &&
        pendingStarts_[static_cast<size_t>(b.startSlot_)] == &b) {
        pendingStarts_[static_cast<size_t>(b.startSlot_)] = nullptr;
        startsDirty_ = true;
    }
    b.startSlot_ = -1;
    if (b.sequencesStarted_) sequences_.stopAll(b);
}

void Scene::runStarts() {
    // Starts may start further behaviours; those run in this same phase.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i];
        if (!b || b->started_ || !b->live_) continue;
        b->started_ = true;
        runHook(*b, "start", [&] { b->start(); });
    }
    // Those that left before their start keep waiting for it.
    size_t out = 0;
    for (Behaviour* b : pendingStarts_) {
        if (!b) continue;
        if (b->started_) {
            b->startSlot_ = -1;
            continue;
        }
        b->startSlot_ = static_cast<int>(out);
        pendingStarts_[out++] = b;
    }
    pendingStarts_.resize(out);
    startsDirty_ = false;
}

void Scene::runUpdates() {
    const size_t count = updates_.size();
    updating_ = true;
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = updates_[i];
        if (!b || !b->live_ || !b->started_) continue;
        runHook(*b, "update", [&] { b->update(); });
        if (!b->wantsUpdate_ && updates_[i] == b) {
            updates_[i] = nullptr;
            b->updateSlot_ = -1;
            updatesDirty_ = true;
        }
    }
    updating_ = false;
    compactUpdates();
}

void Scene::compactUpdates() { compactList(updates_, &Behaviour::updateSlot_, updatesDirty_); }

void Scene::compactList(std::vector<Behaviour*>& list, int Behaviour::*slot, bool& dirty) {
    if (!dirty) return;
    dirty = false;
    size_t out = 0;
    for (Behaviour* b : list) {
        if (!b) continue;
        b->*slot = static_cast<int>(out);
        list[out++] = b;
    }
    list.resize(out);
}

void Scene::flushDestroys() {
    // onDestroy hooks may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(pendingComponentDestroy_);
        for (const auto& c : components) {
            if (Component* alive = c.get()) destroyComponentNow(*alive);
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingDestroy_);
        // A parent destroyed earlier in this list took its children with it.
        for (const auto& o : objects) {
            if (SceneObject* alive = o.get()) destroyNow(*alive);
        }
    }
    compactUpdates();
    compactPendingStarts();
}

void Scene::compactPendingStarts() {
    // Behaviours that never started (those of hidden rooms) wait here; a level torn
    // down without a frame in between must not leave their slots behind.
    compactList(pendingStarts_, &Behaviour::startSlot_, startsDirty_);
}

void Scene::collectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform_.children_) collectTree(child->object(), out);
}

void Scene::destroyNow(SceneObject& object) {
    std::vector<SceneObject*> tree;
    collectTree(object, tree);
    if (!walking_.empty()) Walk::forget(walking_, tree);
    for (SceneObject* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            auto* b = c->asBehaviour();
            if (!b || b->destroyed_) continue;
            if (b->live_) leaveLive(*b);
            b->destroyed_ = true;
            if (b->awakened_) runHook(*b, "onDestroy", [&] { b->onDestroy(); });
            forget(*b);
        }
    }
    if (object.transform_.parent_) {
        object.transform_.detachFromParent();
    } else {
        unlinkFromRoots(object);
    }
    if (batchDepth_ > 0) {
        batched_.erase(
            std::remove_if(batched_.begin(), batched_.end(), [](SceneObject* o) { return o->destroyPending_; }),
            batched_.end());
    }
    // Children are released before parents so that no transform outlives its parent's list.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        const size_t slot = o->sceneSlot_;
        std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->sceneSlot_ = static_cast<uint32_t>(slot);
        }
        objects_.pop_back();
        owned->transform_.children_.clear();
        owned.reset();
    }
}

void Scene::destroyComponentNow(Component& component) {
    SceneObject& object = component.object();
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    if (auto* b = component.asBehaviour()) {
        if (b->live_) leaveLive(*b);
        b->destroyed_ = true;
        if (b->awakened_) runHook(*b, "onDestroy", [&] { b->onDestroy(); });
        forget(*b);
    }
    // The hooks above may have changed the list.
    it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Scene::addRoot(SceneObject& object) {
    roots();
    object.rootSlot_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(&object);
}

void Scene::unlinkFromRoots(SceneObject& object) {
    const size_t slot = object.rootSlot_;
    if (slot < roots_.size() && roots_[slot] == &object) {
        if (slot + 1 == roots_.size() && !rootsDirty_) {
            roots_.pop_back();
        } else {
            roots_[slot] = nullptr;
            rootsDirty_ = true;
        }
        return;
    }
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    rootsDirty_ = true; // the slots after it moved
}

const std::vector<SceneObject*>& Scene::roots() const {
    if (!rootsDirty_) return roots_;
    rootsDirty_ = false;
    size_t out = 0;
    for (SceneObject* root : roots_) {
        if (!root) continue;
        root->rootSlot_ = static_cast<uint32_t>(out);
        roots_[out++] = root;
    }
    roots_.resize(out);
    return roots_;
}

void Scene::applicationQuit() {
    std::vector<Behaviour*> live;
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            auto* b = c->asBehaviour();
            if (b && b->live_) live.push_back(b);
        }
    }
    for (Behaviour* b : live) runHook(*b, "onApplicationQuit", [&] { b->onApplicationQuit(); });
}

} // namespace deeper
