#pragma once

#include "platform/render/UiDrawList.h"
#include "platform/ui/Rect.h"

#include <memory>
#include <optional>

namespace deeper {
class Texture;
}

namespace deeper::ui {

// Adds quads in screen pixels to a draw list, clipped to the current mask.
// Clipping cuts the quad and its texture coordinates alike, so a clipped glyph
// or picture keeps its place. Invisible quads are dropped.
class UiPainter {
public:
    explicit UiPainter(UiDrawList& list) : list_(list) {}

    void setClip(std::optional<Rect> clip) { clip_ = clip; }
    // Canvas units to pixels for what is being drawn.
    void setScale(float scale) { scale_ = scale; }
    float scale() const { return scale_; }
    const std::optional<Rect>& clip() const { return clip_; }

    void fill(const Rect& area, Color color) { quad(area, color, nullptr); }
    void quad(const Rect& area, Color color, const std::shared_ptr<Texture>& texture, Vec2 uvMin = Vec2(0.0f),
              Vec2 uvMax = Vec2(1.0f), bool alphaMask = false);

    UiDrawList& list() { return list_; }

private:
    UiDrawList& list_;
    std::optional<Rect> clip_;
    float scale_ = 1.0f;
};

} // namespace deeper::ui
