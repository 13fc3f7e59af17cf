#pragma once

#include "platform/core/BlockAllocator.h"
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace deeper {

class SceneObject;

// Position, rotation and scale relative to the parent, and the place in the tree.
// World values are derived from the chain of parents when asked for; the world
// rotation and the inverse of the local one are kept until the stamp changes, so
// that placing many things under one parent walks its chain once.
class Transform final : public Component {
public:
    const char* typeName() const override { return "Transform"; }
    bool isTransform() const override { return true; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quat r) {
        localRotation_ = r;
        touch();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    // All three at once, as a copy takes its original's: one new stamp, not three.
    void setLocalPose(Vec3 p, Quat r, Vec3 s) {
        localPosition_ = p;
        localRotation_ = r;
        localScale_ = s;
        touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(eulerDegrees(degrees)); }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerDegrees(degrees)); }

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;
    Vec3 inverseTransformDirection(Vec3 world) const;

    void translate(Vec3 world) { setPosition(position() + world); }
    void rotate(Vec3 eulerDegreesLocal);

    Transform* parent() const { return parent_; }
    // Reparent; with worldPositionStays the world pose is kept, else the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform& child(size_t index) const;
    const std::vector<Transform*, BlockAllocator<Transform*>>& children() const { return children_; }
    // A direct child by name, or a path of names separated by "/".
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    size_t siblingIndex() const;

    void visitFields(FieldVisitor& v) override;

    // Any change of the local pose or the parent, here or in an ancestor, gives
    // the transform a newer stamp, so that a collider can tell that its world
    // pose moved without recomputing it.
    uint64_t worldStamp() const { return worldStamp_; }
    // The newest stamp handed out; while it stays the same, no transform moved.
    static uint64_t latestStamp() { return stampCounter_; }

private:
    friend class SceneObject;
    friend class Scene;
    void detachFromParent();
    void touch();
    void stampSubtree(uint64_t stamp);
    const Quat& inverseLocalRotation() const;
    bool hasIdentityPose() const;
    // One step of transformPoint and of inverseTransformPoint: from this transform's
    // space to its parent's, and back.
    Vec3 toParent(Vec3 local) const;
    Vec3 fromParent(Vec3 inParent) const;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*, BlockAllocator<Transform*>> children_;
    static inline uint64_t stampCounter_ = 0;
    uint64_t worldStamp_ = ++stampCounter_;
    // Valid while their stamp equals worldStamp_ (stamps start at 1). They hold
    // exactly what the recursion computes, from the same operations in the same
    // order, so a kept value and a fresh one are the same bits.
    mutable uint64_t worldRotationStamp_ = 0;
    mutable uint64_t inverseRotationStamp_ = 0;
    mutable Quat worldRotation_;
    mutable Quat inverseLocalRotation_;
};

} // namespace deeper
