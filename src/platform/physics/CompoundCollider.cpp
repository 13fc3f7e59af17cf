/*
 * Turns a shared set of boxes into one Bullet compound shape. When the base class needs a shape,
 * shapeInternal first asks the set for one kept at that scale and builds through
 * createShapeInternal only if there is none. Colliders may share the result, so it must not be
 * altered for just one.
 */
#include "platform/physics/CompoundCollider.h"

#include "platform/core/Fields.h"
#include "platform/physics/backend/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

namespace deeper {
namespace {

// A compound that owns its child boxes.
class OwnedCompoundShape final : public btCompoundShape {
public:
    explicit OwnedCompoundShape(size_t count) : btCompoundShape(true, static_cast<int>(count)) {
        boxes_.reserve(count);
    }
    void addBox(const btVector3& center, const btVector3& half) {
        auto box = std::make_unique<btBoxShape>(half);
        // As for a lone box: Bullet's margin sits inside, thin walls need a thinner one.
        const float thinnest = std::min({half.x(), half.y(), half.z()});
        // Half extents of 0.02 give a margin of 0.01; from 0.08 up it stays 0.04.
        box->setMargin(std::min(0.04f, thinnest * 0.5f));
        addChildShape(btTransform(btQuaternion::getIdentity(), center), box.get());
        boxes_.push_back(std::move(box));
    }

private:
    // btCompoundShape holds raw child pointers and never deletes them, so the boxes must live
    // here.
    std::vector<std::unique_ptr<btBoxShape>> boxes_;
};

} // namespace

void CompoundCollider::setBoxes(std::shared_ptr<BoxSet> set) {
    boxes.setShared(std::move(set));
    // Must follow the swap, since a collider in the world is refreshed from the new set.
    shapeChanged();
}

void CompoundCollider::visitFields(FieldVisitor& v) {
    Collider::visitFields(v);
    field(v, "boxes", boxes);
}

std::shared_ptr<btCollisionShape> CompoundCollider::shapeInternal(Vec3 scale) {
    if (!boxes) return createShapeInternal(scale);
    std::shared_ptr<btCollisionShape> shape = boxes->sharedShape(scale);
    if (!shape) {
        shape = createShapeInternal(scale);
        boxes->keepShape(scale, shape);
    }
    return shape;
}

std::unique_ptr<btCollisionShape> CompoundCollider::createShapeInternal(Vec3 scale) {
    if (!boxes || boxes->boxes().empty()) return std::make_unique<btEmptyShape>();
    const std::vector<BoxSet::Box>& list = boxes->boxes();
    auto shape = std::make_unique<OwnedCompoundShape>(list.size());
    for (const BoxSet::Box& b : list) {
        // Size 2 at scale 3 gives half extent 3; a zero size becomes 1e-4, never flat.
        const Vec3 half = glm::max(b.size * glm::abs(scale) * 0.5f, Vec3{1e-4f});
        shape->addBox(toBt(b.center * scale), toBt(half));
    }
    return shape;
}

} // namespace deeper
