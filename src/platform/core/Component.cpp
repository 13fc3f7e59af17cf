/*
 * Forwards look-ups to the owning scene object; object_ is dereferenced unchecked, so the
 * component must be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"

namespace deeper {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name; }
bool Component::compareTag(const std::string& tag) const { return object_->tag == tag; }

} // namespace deeper
