#include "platform/data/Instantiate.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldCopy.h"
#include "platform/data/Prefab.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace deeper {
namespace {

// Where the copies of one template's handles are: the template's handle
// indices, sorted, each with the place of its copy among what a copy of the
// template made (see TreePlan).
struct PlannedPlace {
    uint32_t index;
    uint32_t place;
};

// A reference a plan read from a template's component, with the place of the
// copy it must point at (kOutside when it points outside the tree or at nothing).
struct PlannedRef {
    static constexpr uint32_t kOutside = UINT32_MAX;
    RefBase handle;
    uint32_t place = kOutside;
};

// The entry of a template handle among a plan's sorted handles, or nullptr.
const PlannedPlace* findPlace(const std::vector<PlannedPlace>& sortedPlaces, uint32_t index) {
    auto it = std::lower_bound(sortedPlaces.begin(), sortedPlaces.end(), index,
                               [](const PlannedPlace& p, uint32_t i) { return p.index < i; });
    return it != sortedPlaces.end() && it->index == index ? &*it : nullptr;
}

// Source handle index -> copy, for the objects and components of one copied tree.
class CopyMap {
public:
    void add(const Handled& source, Handled& copy) { pairs_.push_back({source.handleIndex(), &copy}); }
    void clear() {
        pairs_.clear();
        places_ = nullptr;
        made_ = nullptr;
    }
    void seal() {
        std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.index < b.index; });
    }
    // A plan's copy looks its copies up through the plan's sorted handles, so
    // that no copy sorts or lists pairs of its own.
    void usePlan(const std::vector<PlannedPlace>& sortedPlaces, const std::vector<Handled*>& made) {
        pairs_.clear();
        places_ = &sortedPlaces;
        made_ = &made;
    }
    Handled* find(uint32_t index) const {
        if (places_) {
            const PlannedPlace* found = findPlace(*places_, index);
            return found ? (*made_)[found->place] : nullptr;
        }
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), index,
                                   [](const Pair& p, uint32_t i) { return p.index < i; });
        return it != pairs_.end() && it->index == index ? it->copy : nullptr;
    }

private:
    struct Pair {
        uint32_t index;
        Handled* copy;
    };
    std::vector<Pair> pairs_;
    const std::vector<PlannedPlace>* places_ = nullptr;
    const std::vector<Handled*>* made_ = nullptr;
};

// Points references at copies when they pointed inside the copied tree.
class RefRemapper final : public ReferenceVisitor {
public:
    RefRemapper(const CopyMap& map, const std::vector<Handled*>& made) : map_(map), made_(made) {}
    // The references the next component was written with, as its plan read them:
    // a reference that still holds one of them needs no look-up.
    void expect(const PlannedRef* planned, size_t count) {
        planned_ = planned;
        plannedCount_ = count;
        next_ = 0;
    }
    void visitRef(const char*, RefBase& ref, const RefType&) override {
        nonPlain_ = true;
        const PlannedRef* planned = next_ < plannedCount_ ? &planned_[next_] : nullptr;
        ++next_;
        if (!ref.isSet()) return;
        // Where the plan answered for this very handle, its answer holds: the
        // template does not change while its plan is kept.
        if (planned && ref.sameHandle(planned->handle)) {
            if (planned->place != PlannedRef::kOutside) ref.setHandled(made_[planned->place]);
            return;
        }
        if (!ref.getHandled()) return;
        if (Handled* copy = map_.find(ref.index())) ref.setHandled(copy);
    }
    void visitArray(const char*, ArrayField& array) override {
        // The elements of a list are of one type: when the first is a plain value
        // or an asset, no element holds a reference, and a level's lists of
        // assets and numbers need no walk.
        const size_t count = array.size();
        if (count > 0) {
            nonPlain_ = false;
            array.visitElement(0, *this);
            if (nonPlain_) {
                for (size_t i = 1; i < count; ++i) array.visitElement(i, *this);
            }
        }
        nonPlain_ = true;
    }
    void visitRecord(const char*, RecordField& record) override {
        record.visitFields(*this);
        nonPlain_ = true;
    }

private:
    const CopyMap& map_;
    const std::vector<Handled*>& made_;
    const PlannedRef* planned_ = nullptr;
    size_t plannedCount_ = 0;
    size_t next_ = 0;
    bool nonPlain_ = false; // set by a reference, a list or a record, never by a plain value
};

// The registry is searched by name only for a component that has no type pointer yet. The result
// is stored on the source, despite its const, so the next copy of it skips the search.
const ComponentType& typeOf(const Component& component) {
    if (component.componentType) return *component.componentType;
    const ComponentType* type = ComponentRegistry::find(component.typeName());
    if (!type) {
        throw GameError(std::string("cannot copy a component of unregistered type \"") + component.typeName() + "\"");
    }
    const_cast<Component&>(component).componentType = type;
    return *type;
}

// A copy whose references may point inside the tree, with the plan's component
// it was written from (none for a copy of the template itself).
struct RemapTask {
    static constexpr size_t kNoPlan = SIZE_MAX;
    Component* copy;
    size_t planned;
};

SceneObject& copyTree(const SceneObject& source, Scene& scene, Transform* parent, CopyMap& map,
                      std::vector<RemapTask>& copies, const char* suffix = nullptr) {
    SceneObject& copy = scene.create(suffix ? source.name + suffix : source.name, parent ? &parent->object() : nullptr);
    copy.reserve(source.components().size(), source.transform().childCount());
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.setActive(source.activeSelf());
    const Transform& from = source.transform();
    Transform& to = copy.transform();
    to.setLocalPose(from.localPosition(), from.localRotation(), from.localScale());
    map.add(source, copy);
    map.add(from, to);
    for (const auto& component : source.components()) {
        const ComponentType& type = typeOf(*component);
        std::unique_ptr<Component> clone = type.create();
        const size_t references = copyFields(*component, *clone); // gives the copy its type too
        Component& added = copy.addComponent(std::move(clone));
        map.add(*component, added);
        // Only a copy holding references may point inside the tree.
        if (references > 0) copies.push_back({&added, RemapTask::kNoPlan});
    }
    for (const Transform* child : from.children()) copyTree(child->object(), scene, &to, map, copies);
    return copy;
}

// A template tree read once: its objects depth first, as copyTree visits them,
// each with its components' fields on tape. Copies made from it never read the
// template, whose objects lie wherever it was loaded and are cold by the time
// the next copy is made. A copy lists what it makes by place (an object, its
// transform, then its components, depth first), and the plan knows which template
// handle each place copies, sorted once for the copy map, and where each
// reference of the template's components points, so that a copy looks up only
// the references that point inside the tree and visits again only the
// components that hold one.
struct TreePlan {
    struct Part {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        size_t children = 0;
        size_t firstComponent = 0;
        size_t componentCount = 0;
    };
    struct ComponentPart {
        const ComponentType* type = nullptr;
        size_t record = 0;   // on the plan's tape
        size_t firstRef = 0; // in refs
        size_t refCount = 0;
        bool pointsInside = false;
        // For a type with clone: a fresh component given the record once, never
        // attached, of which every copy is a memberwise copy.
        std::unique_ptr<Component> prototype;
    };
    uint32_t rootIndex = 0; // the root's handle: a later object at the same address is another tree
    uint32_t rootGeneration = 0;
    std::vector<PlannedPlace> sortedPlaces;
    std::vector<Part> parts;
    std::vector<ComponentPart> components;
    FieldTape fields; // every component's, one after another
    std::vector<PlannedRef> refs;
};

uint32_t placeOf(const TreePlan& plan, const RefBase& ref) {
    // A reference to nothing, or to what is gone, is kept as it is.
    if (!ref.isSet() || !ref.getHandled()) return PlannedRef::kOutside;
    const PlannedPlace* found = findPlace(plan.sortedPlaces, ref.index());
    return found ? found->place : PlannedRef::kOutside;
}

void planReferences(TreePlan& plan) {
    for (TreePlan::ComponentPart& c : plan.components) {
        c.firstRef = plan.refs.size();
        c.refCount = plan.fields.referenceCount(c.record);
        for (size_t i = 0; i < c.refCount; ++i) {
            const RefBase& ref = plan.fields.reference(c.record, i);
            const uint32_t place = placeOf(plan, ref);
            plan.refs.push_back({ref, place});
            if (place != PlannedRef::kOutside) c.pointsInside = true;
        }
    }
}

void readPart(const SceneObject& source, TreePlan& plan, std::vector<uint32_t>& handles) {
    TreePlan::Part part;
    part.name = source.name;
    part.tag = source.tag;
    part.layer = source.layer;
    part.active = source.activeSelf();
    const Transform& from = source.transform();
    part.position = from.localPosition();
    part.rotation = from.localRotation();
    part.scale = from.localScale();
    part.children = from.childCount();
    part.firstComponent = plan.components.size();
    part.componentCount = source.components().size();
    plan.parts.push_back(std::move(part));
    handles.push_back(source.handleIndex());
    handles.push_back(from.handleIndex());
    for (const auto& component : source.components()) {
        TreePlan::ComponentPart c;
        c.type = &typeOf(*component);
        c.record = plan.fields.read(*component);
        if (c.type->clone) {
            c.prototype = c.type->create();
            plan.fields.write(c.record, *c.prototype);
        }
        plan.components.push_back(std::move(c));
        handles.push_back(component->handleIndex());
    }
    for (const Transform* child : from.children()) readPart(child->object(), plan, handles);
}

std::unique_ptr<TreePlan> readPlan(const SceneObject& root) {
    auto plan = std::make_unique<TreePlan>();
    plan->rootIndex = root.handleIndex();
    plan->rootGeneration = root.handleGeneration();
    std::vector<uint32_t> handles; // by place
    readPart(root, *plan, handles);
    for (size_t place = 0; place < handles.size(); ++place) {
        plan->sortedPlaces.push_back({handles[place], static_cast<uint32_t>(place)});
    }
    std::sort(plan->sortedPlaces.begin(), plan->sortedPlaces.end(),
              [](const PlannedPlace& a, const PlannedPlace& b) { return a.index < b.index; });
    planReferences(*plan);
    return plan;
}

// A copy of a planned component: its prototype's memberwise copy, or a fresh one
// given the record (either gives the copy its type).
std::unique_ptr<Component> copyComponent(const TreePlan& plan, const TreePlan::ComponentPart& c) {
    if (c.prototype) return c.type->clone(*c.prototype);
    std::unique_ptr<Component> fresh = c.type->create();
    plan.fields.write(c.record, *fresh);
    return fresh;
}

// The same steps as copyTree, in the same order, from the plan; returns the place
// in the plan of the part after this one's subtree.
size_t copyPart(const TreePlan& plan, size_t at, Scene& scene, Transform* parent, std::vector<Handled*>& made,
                std::vector<RemapTask>& copies, const char* suffix = nullptr) {
    const TreePlan::Part& part = plan.parts[at];
    SceneObject& copy = scene.create(suffix ? part.name + suffix : part.name, parent ? &parent->object() : nullptr);
    copy.reserve(part.componentCount, part.children);
    copy.tag = part.tag;
    copy.layer = part.layer;
    copy.setActive(part.active);
    Transform& to = copy.transform();
    to.setLocalPose(part.position, part.rotation, part.scale);
    made.push_back(&copy);
    made.push_back(&to);
    for (size_t i = 0; i < part.componentCount; ++i) {
        const size_t planned = part.firstComponent + i;
        const TreePlan::ComponentPart& c = plan.components[planned];
        Component& added = copy.addComponent(copyComponent(plan, c));
        made.push_back(&added);
        // A copy whose references all point outside the tree keeps them as written.
        if (c.pointsInside) copies.push_back({&added, planned});
    }
    size_t next = at + 1;
    for (size_t i = 0; i < part.children; ++i) next = copyPart(plan, next, scene, &to, made, copies);
    return next;
}

struct KeptPlan {
    const SceneObject* root;
    std::unique_ptr<TreePlan> plan;
    const SceneObject* holder = nullptr; // for a plan that outlives its scope, the holder it goes with
};

// The plans by their roots' addresses, sorted: a level looks a plan up for every
// copy it makes, and a search of a few hundred entries side by side costs less
// than the scattered nodes of a hash table.
struct Plans {
    int scopes = 0;
    std::vector<KeptPlan> byRoot;
    std::vector<const SceneObject*> lastingHolders; // whose trees never change (prefabs')

    const SceneObject* lastingHolderOf(const SceneObject& root) const {
        const Transform* parent = root.transform().parent();
        if (!parent) return nullptr;
        const SceneObject* holder = &parent->object();
        return std::find(lastingHolders.begin(), lastingHolders.end(), holder) != lastingHolders.end() ? holder
                                                                                                       : nullptr;
    }

    std::vector<KeptPlan>::iterator find(const SceneObject& root) {
        return std::lower_bound(byRoot.begin(), byRoot.end(), &root, [](const KeptPlan& k, const SceneObject* r) {
            return std::less<const SceneObject*>()(k.root, r);
        });
    }
};

// Never freed: plans that outlive their scopes hold assets, and the assets' own
// statics may be destroyed first at exit.
Plans& plans() {
    static Plans* kept = new Plans;
    return *kept;
}

// The kept plan of a template (not a live tree), read now if it was not yet.
const TreePlan& keptPlan(const SceneObject& root) {
    Plans& p = plans();
    auto it = p.find(root);
    const bool known = it != p.byRoot.end() && it->root == &root;
    // A later object at the same address is another tree.
    if (known && it->plan->rootIndex == root.handleIndex() && it->plan->rootGeneration == root.handleGeneration()) {
        return *it->plan;
    }
    std::unique_ptr<TreePlan> fresh = readPlan(root);
    const TreePlan& read = *fresh;
    it = p.find(root); // reading made components, whose constructors might have copied something
    const SceneObject* holder = p.lastingHolderOf(root);
    if (it != p.byRoot.end() && it->root == &root) {
        it->plan = std::move(fresh);
        it->holder = holder;
    } else {
        p.byRoot.insert(it, KeptPlan{&root, std::move(fresh), holder});
    }
    return read;
}

// The plan to copy a tree from; nullptr when the tree may still change (no scope
// open, or a live tree).
const TreePlan* planFor(const SceneObject& root) {
    if (plans().scopes == 0 || root.activeInHierarchy()) return nullptr;
    return &keptPlan(root);
}

// The lists one copy works with, kept between copies: a level makes thousands of
// copies in one frame, and growing fresh lists for each costs more than the copy.
struct CopyBuffers {
    CopyMap map;
    std::vector<RemapTask> copies;
    std::vector<Handled*> made; // by place, for a copy made from a plan
    bool inUse = false;
};

SceneObject& copyWith(CopyBuffers& buffers, const SceneObject& original, Scene& scene, Transform* parent,
                      const char* suffix) {
    buffers.copies.clear();
    SceneObject* copy = nullptr;
    const TreePlan* plan = planFor(original);
    if (plan) {
        buffers.made.clear();
        copyPart(*plan, 0, scene, parent, buffers.made, buffers.copies, suffix);
        copy = static_cast<SceneObject*>(buffers.made.front());
        buffers.map.usePlan(plan->sortedPlaces, buffers.made);
    } else {
        buffers.map.clear();
        copy = &copyTree(original, scene, parent, buffers.map, buffers.copies, suffix);
        buffers.map.seal();
    }
    RefRemapper remapper(buffers.map, buffers.made);
    for (const RemapTask& task : buffers.copies) {
        if (task.planned != RemapTask::kNoPlan) {
            const TreePlan::ComponentPart& c = plan->components[task.planned];
            remapper.expect(plan->refs.data() + c.firstRef, c.refCount);
        }
        task.copy->visitFields(remapper);
    }
    return *copy;
}

// The copy's root is named with the suffix from the start: appending it later
// would grow the name a second time, for every item of a level.
SceneObject& copyNamed(const SceneObject& original, Scene& scene, Transform* parent, const char* suffix) {
    // Declared first and so destroyed last: by the time the batch ends, references are remapped
    // and the shared lists are free again for a hook that makes a copy itself.
    Scene::ActivationBatch batch(scene);
    static CopyBuffers shared;
    // A copy made while another is being made (a component's copy making one of
    // its own) gets lists of its own.
    if (shared.inUse) {
        CopyBuffers own;
        return copyWith(own, original, scene, parent, suffix);
    }
    shared.inUse = true;
    try {
        SceneObject& copy = copyWith(shared, original, scene, parent, suffix);
        shared.inUse = false;
        return copy;
    } catch (...) {
        // Without this reset, one failed copy would send every later one to fresh lists.
        shared.inUse = false;
        throw;
    }
}

} // namespace

CopyPlanScope::CopyPlanScope() { ++plans().scopes; }

CopyPlanScope::~CopyPlanScope() {
    Plans& p = plans();
    if (--p.scopes == 0) std::erase_if(p.byRoot, [](const KeptPlan& k) { return !k.holder; });
}

void keepCopyPlansUnder(const SceneObject& holder) {
    Plans& p = plans();
    if (std::find(p.lastingHolders.begin(), p.lastingHolders.end(), &holder) == p.lastingHolders.end()) {
        p.lastingHolders.push_back(&holder);
    }
}

size_t componentsHeldByCopyPlans() {
    size_t held = 0;
    for (const KeptPlan& k : plans().byRoot) {
        for (const TreePlan::ComponentPart& c : k.plan->components) held += c.prototype ? 1 : 0;
    }
    return held;
}

void prepareCopyPlan(const SceneObject& root) {
    if (!root.activeInHierarchy() && plans().lastingHolderOf(root)) keptPlan(root);
}

void dropCopyPlansUnder(const SceneObject& holder) {
    std::erase_if(plans().byRoot, [&holder](const KeptPlan& k) { return k.holder == &holder; });
}

void stopKeepingCopyPlansUnder(const SceneObject& holder) {
    dropCopyPlansUnder(holder);
    std::erase(plans().lastingHolders, &holder);
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, Transform* parent) {
    return copyNamed(original, scene, parent, "(Clone)");
}

SceneObject& copyKeepingName(const SceneObject& original, Scene& scene, Transform* parent) {
    return copyNamed(original, scene, parent, nullptr);
}

SceneObject& Instantiate(const Prefab& prefab, Scene& scene, Transform* parent) {
    return Instantiate(prefab.root(), scene, parent);
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, Vec3 position, Quat rotation, Transform* parent) {
    // This outer batch also covers the placement below, so hooks find the copy at its final
    // position and rotation.
    Scene::ActivationBatch batch(scene);
    SceneObject& copy = Instantiate(original, scene, parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

SceneObject& Instantiate(const Prefab& prefab, Scene& scene, Vec3 position, Quat rotation, Transform* parent) {
    return Instantiate(prefab.root(), scene, position, rotation, parent);
}

} // namespace deeper
