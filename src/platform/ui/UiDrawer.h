#pragma once

namespace deeper {
class Scene;
struct UiDrawList;
} // namespace deeper

namespace deeper::ui {

// Fills the frame's interface draw list from a scene: every shown graphic back
// to front, then an open option list on top. A graphic that fails to draw is
// logged and left out; the rest of the interface still draws.
class UiDrawer {
public:
    static void draw(const Scene& scene, UiDrawList& list);
};

} // namespace deeper::ui
