/*
 * Turns local poses into world values and back by following parent pointers, and maintains the
 * tree those pointers form. Changes made through the setters, reparenting and field visits end in
 * a fresh stamp for the whole subtree, which is what makes the cached rotations expire. Points are
 * converted one level at a time, upwards to the world and downwards from it. Reparenting also
 * keeps the scene's root list and the object's active state in line with the new place.
 */
#include "platform/core/Transform.h"

#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace deeper {

Mat4 Transform::localToWorld() const {
    // The rightmost factor acts first: scale, then turn, then move, the same order as in toParent.
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const {
    // A pose change in an ancestor restamps this transform too, so comparing its own stamp is
    // enough. The recursion fills the caches of the ancestors on the way, and siblings then reuse
    // them.
    if (worldRotationStamp_ != worldStamp_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        worldRotationStamp_ = worldStamp_;
    }
    return worldRotation_;
}

const Quat& Transform::inverseLocalRotation() const {
    if (inverseRotationStamp_ != worldStamp_) {
        inverseLocalRotation_ = glm::inverse(localRotation_);
        inverseRotationStamp_ = worldStamp_;
    }
    return inverseLocalRotation_;
}

// Multiplies the scales axis by axis and ignores rotations between levels: 2 under a parent of 3
// gives 6.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

void Transform::setRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse has to stand on the left to
    // cancel it.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    touch();
}

// One number serves the whole subtree, and its cost grows with the number of descendants. Code
// that writes a local field directly must call this afterwards, or cached rotations stay stale.
void Transform::touch() { stampSubtree(++stampCounter_); }

void Transform::stampSubtree(uint64_t stamp) {
    worldStamp_ = stamp;
    for (Transform* child : children_) child->stampSubtree(stamp);
}

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }

// Grouping objects (a level's map, a room's lists of parts) stand at the parent's
// origin unturned and unscaled. For them the full formula reduces to exact float
// identities, so they are skipped where that gives the same bits: turning by
// (1, 0, 0, 0) adds only signed zeros to a finite vector, multiplying or dividing by
// a scale of 1 changes nothing, and adding a position of +0 only turns -0 into +0.
bool Transform::hasIdentityPose() const {
    return std::bit_cast<uint32_t>(localPosition_.x) == 0 && std::bit_cast<uint32_t>(localPosition_.y) == 0 &&
           std::bit_cast<uint32_t>(localPosition_.z) == 0 && localRotation_.w == 1.0f && localRotation_.x == 0.0f &&
           localRotation_.y == 0.0f && localRotation_.z == 0.0f && localScale_ == Vec3{1.0f};
}

Vec3 Transform::toParent(Vec3 local) const {
    const bool finite = std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z);
    // The added zero repeats what the full formula does to a -0 coordinate, keeping both routes
    // bit for bit equal.
    if (finite && hasIdentityPose()) return local + Vec3{0.0f};
    const Vec3 scaled = localScale_ == Vec3{1.0f} ? local : localScale_ * local;
    // With scale 2, no turn and position (10, 0, 0), the point (1, 2, 3) becomes (12, 4, 6).
    return localPosition_ + localRotation_ * scaled;
}

Vec3 Transform::fromParent(Vec3 inParent) const {
    // A zero coordinate could come out as either zero, so only nonzero finite ones pass unchanged.
    const bool plain = std::isfinite(inParent.x) && std::isfinite(inParent.y) && std::isfinite(inParent.z) &&
                       inParent.x != 0.0f && inParent.y != 0.0f && inParent.z != 0.0f;
    if (plain && hasIdentityPose()) return inParent;
    // Undoes toParent in reverse order: (12, 4, 6) less (10, 0, 0) is (2, 4, 6), and dividing by
    // scale 2 gives (1, 2, 3).
    const Vec3 unrotated = inverseLocalRotation() * (inParent - localPosition_);
    return localScale_ == Vec3{1.0f} ? unrotated : unrotated / localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = t->toParent(p);
    return p;
}

// The root's step comes first: the chain is gathered, then walked down (a chain
// deeper than the list carries on by recursion above it).
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    std::array<const Transform*, 16> chain;
    size_t n = 0;
    const Transform* t = this;
    for (; t && n < chain.size(); t = t->parent_) chain[n++] = t;
    // In a chain of 20, the nearest 16 are gathered and the call on the 17th converts through the
    // upper four first.
    Vec3 p = t ? t->inverseTransformPoint(world) : world;
    while (n > 0) p = chain[--n]->fromParent(p);
    return p;
}

Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }

Vec3 Transform::inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

void Transform::rotate(Vec3 eulerDegreesLocal) { setLocalRotation(localRotation_ * eulerDegrees(eulerDegreesLocal)); }

// Keeps the order of the remaining siblings. The transform is then in no child list and not yet
// among the roots, so the caller has to place it.
void Transform::detachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at the new parent itself, so parenting to oneself is refused as well. Nothing has
    // been changed yet when this throws.
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) throw GameError("cannot parent \"" + object().name + "\" under its own descendant");
    }
    // The world pose must be read while the old parent is still linked, since it is derived from
    // that chain.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    SceneObject& self = object();
    if (parent_) {
        detachFromParent();
    } else {
        // Without a parent the object stands in the scene's root list, and it must leave that
        // before becoming a child.
        self.scene().unlinkFromRoots(self);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
    } else {
        self.scene().addRoot(self);
    }
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1.0f};
        localScale_ = worldScale / parentScale;
    }
    // Covers the scale written above and the case where the local pose is kept, in which no setter
    // has run.
    touch();
    // The new parent may be inactive where the old one was active, or the other way round.
    self.refreshActiveInHierarchy();
}

Transform& Transform::child(size_t index) const {
    if (index >= children_.size()) {
        throw IndexError("child " + std::to_string(index) + " of \"" + object().name + "\" does not exist");
    }
    return *children_[index];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    // An empty path returns this transform, and a trailing slash is ignored.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            // The first child of that name is taken for good: if it lacks the rest of the path the
            // search fails, even if a later namesake has it.
            if (c->object().name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Begins with this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

size_t Transform::siblingIndex() const {
    // Roots report 0 whatever their place in the scene.
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::visitFields(FieldVisitor& v) {
    const Vec3 position = localPosition_;
    const Vec3 scale = localScale_;
    v.visit("position", localPosition_);
    Vec3 euler = toEulerDegrees(localRotation_);
    const Vec3 before = euler;
    v.visit("rotation", euler);
    // Only a changed value is written back, so reading never disturbs a rotation.
    if (euler != before) localRotation_ = eulerDegrees(euler);
    v.visit("scale", localScale_);
    // A visitor that only reads leaves the stamp alone, so cached rotations stay valid.
    if (euler != before || position != localPosition_ || scale != localScale_) touch();
}

} // namespace deeper
