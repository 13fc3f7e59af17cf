#pragma once

#include "platform/math/MathTypes.h"

#include <memory>
#include <vector>

namespace deeper {

class Texture;

// One textured, tinted rectangle of the interface, in screen pixels with (0, 0)
// at the lower-left corner. A null texture draws plain colour.
struct UiQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    Color color{1.0f};
    std::shared_ptr<Texture> texture;
    // Glyph atlases hold coverage in alpha; colour comes from the quad.
    bool alphaMask = false;
};

// What the interface asks the renderer to draw over the 3D view this frame, in
// order, back to front.
struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
};

} // namespace deeper
