/*
 * Builds one textured or plain quad per call and appends it to the draw list, cut to the clip
 * rectangle that is current at the time of the call.
 */
#include "platform/ui/UiPainter.h"

namespace deeper::ui {

void UiPainter::quad(const Rect& area, Color color, const std::shared_ptr<Texture>& texture, Vec2 uvMin, Vec2 uvMax,
                     bool alphaMask) {
    if (color.a <= 0.0f || area.empty()) return;
    Rect shown = area;
    if (clip_) {
        shown = area.intersect(*clip_);
        if (shown.empty()) return;
    }
    // The texture coordinates follow the cut edges in proportion.
    const Vec2 size = area.size();
    const Vec2 t0 = (shown.min - area.min) / size;
    const Vec2 t1 = (shown.max - area.min) / size;
    UiQuad q;
    q.min = shown.min;
    q.max = shown.max;
    // Cut a 100 pixel wide quad 25 pixels in from its left and t0.x is 0.25, so a 0 to 1 texture
    // starts at 0.25.
    q.uvMin = uvMin + (uvMax - uvMin) * t0;
    q.uvMax = uvMin + (uvMax - uvMin) * t1;
    q.color = color;
    q.texture = texture;
    q.alphaMask = alphaMask;
    list_.quads.push_back(std::move(q));
}

} // namespace deeper::ui
