#include "platform/render/DebugLines.h"

namespace deeper {

void DebugLines::drawLine(Vec3 from, Vec3 to, Color color) {
    // Off by default: the game may draw freely without paying for it.
    if (!enabled_ || lines_.size() >= kMaxLines) return;
    lines_.push_back({from, to, color});
}

} // namespace deeper
