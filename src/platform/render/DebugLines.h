#pragma once

#include "platform/core/DebugLine.h"

#include <vector>

namespace deeper {

// Segments in world space that the game and the physics debug view add during a
// frame; the renderer draws them over the 3D view when enabled (--debug-draw)
// and empties the list after every frame, shown or not.
class DebugLines {
public:
    static void drawLine(Vec3 from, Vec3 to, Color color = Colors::white);
    static void drawRay(Vec3 from, Vec3 direction, Color color = Colors::white) {
        drawLine(from, from + direction, color);
    }
    static const std::vector<DebugLine>& lines() { return lines_; }
    static void clear() { lines_.clear(); }
    static void setEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }

    // Bound the list so a frame that never renders (a stalled loop) cannot grow it forever.
    static constexpr size_t kMaxLines = 65536;

private:
    static inline std::vector<DebugLine> lines_;
    static inline bool enabled_ = false;
};

} // namespace deeper
