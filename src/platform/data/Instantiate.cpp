/*
 * Copies an object tree in two passes. The first creates the objects and components and records
 * each source's handle index with its copy; the second visits the copied components and redirects
 * references that pointed inside the tree. The passes cannot be merged, since a reference may
 * point at an object that is copied later. The public functions end in copyNamed, which holds an
 * activation batch around both passes and chooses the working lists.
 */
#include "platform/data/Instantiate.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Prefab.h"

#include <algorithm>
#include <vector>

namespace deeper {
namespace {

// Source handle index -> copy, for the objects and components of one copied tree.
class CopyMap {
public:
    void add(const Handled& source, Handled& copy) { pairs_.push_back({source.handleIndex(), &copy}); }
    void clear() { pairs_.clear(); }
    // find searches by halves and needs index order, so this runs after the last add and before
    // the first find.
    void seal() {
        std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.index < b.index; });
    }
    // Null means the index is not part of the copied tree. With indices 3, 7 and 9, a search for 8
    // stops at 9 and the equality test turns it into null.
    Handled* find(uint32_t index) const {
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
};

// Points references at copies when they pointed inside the copied tree.
class RefRemapper final : public FieldVisitor {
public:
    explicit RefRemapper(const CopyMap& map) : map_(map) {}
    void visit(const char*, bool&) override {}
    void visit(const char*, int32_t&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, Vec2&) override {}
    void visit(const char*, Vec3&) override {}
    void visit(const char*, Vec4&) override {}
    void visit(const char*, Quat&) override {}
    void visitAsset(const char*, AssetRefBase&) override {}
    void visitRef(const char*, RefBase& ref, const RefType&) override {
        // A reference that is unset or no longer leads to anything is left as it is, without
        // looking its index up.
        if (!ref.isSet() || !ref.getHandled()) return;
        if (Handled* copy = map_.find(ref.index())) ref.setHandled(copy);
    }
    void visitArray(const char*, ArrayField& array) override {
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
    }
    void visitRecord(const char*, RecordField& record) override { record.visitFields(*this); }

private:
    const CopyMap& map_;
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

// Parents are created before their children, and each object's components before its child
// objects. The recursive call passes no suffix, so only the root's name gets one.
SceneObject& copyTree(const SceneObject& source, Scene& scene, Transform* parent, CopyMap& map,
                      std::vector<Component*>& copies, const char* suffix = nullptr) {
    SceneObject& copy = scene.create(suffix ? source.name + suffix : source.name, parent ? &parent->object() : nullptr);
    copy.reserve(source.components().size(), source.transform().childCount());
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.setActive(source.activeSelf());
    const Transform& from = source.transform();
    Transform& to = copy.transform();
    // Local values are copied, so under a different parent the copy keeps its offset from the
    // parent and not its world position.
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    map.add(source, copy);
    map.add(from, to);
    for (const auto& component : source.components()) {
        const ComponentType& type = typeOf(*component);
        std::unique_ptr<Component> clone = type.clone(*component);
        clone->componentType = &type;
        Component& added = copy.addComponent(std::move(clone));
        map.add(*component, added);
        // The object now owns the component; this list only borrows it for the remapping pass.
        copies.push_back(&added);
    }
    for (const Transform* child : from.children()) copyTree(child->object(), scene, &to, map, copies);
    return copy;
}

// The lists one copy works with, kept between copies: a level makes thousands of
// copies in one frame, and growing fresh lists for each costs more than the copy.
struct CopyBuffers {
    CopyMap map;
    std::vector<Component*> copies;
    bool inUse = false;
};

SceneObject& copyWith(CopyBuffers& buffers, const SceneObject& original, Scene& scene, Transform* parent,
                      const char* suffix) {
    // Clearing at the start also drops what a copy that threw halfway left behind, so stale pairs
    // never reach the remapper.
    buffers.map.clear();
    buffers.copies.clear();
    SceneObject& copy = copyTree(original, scene, parent, buffers.map, buffers.copies, suffix);
    buffers.map.seal();
    RefRemapper remapper(buffers.map);
    // Only the copies are visited, so the original's references stay untouched.
    for (Component* c : buffers.copies) c->visitFields(remapper);
    return copy;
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
