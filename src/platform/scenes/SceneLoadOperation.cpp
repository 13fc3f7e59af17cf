/*
 * Records how a load ended: both outcomes set done_, but fail leaves progress_ unchanged.
 */
#include "platform/scenes/SceneLoadOperation.h"

namespace deeper {

void SceneLoadOperation::finish() {
    progress_ = 1.0f;
    done_ = true;
}

void SceneLoadOperation::fail(std::string error) {
    failed_ = true;
    done_ = true;
    error_ = std::move(error);
}

} // namespace deeper
