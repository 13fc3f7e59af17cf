/*
 * Turns an image's settings into quads for the painter. Drawing takes one of three ways: a flat
 * fill without a picture, nine quads for a sliced one, or a single quad that may first be fitted
 * to the picture's proportions. The preferred sizes are the picture's pixel counts, and the native
 * size writes those same numbers into the rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>

namespace deeper::ui {

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "picture", picture);
    field(v, "type", type);
    field(v, "border", border);
    field(v, "borderScale", borderScale);
    field(v, "preserveAspect", preserveAspect);
}

float Image::preferredWidth() const { return picture ? static_cast<float>(picture->width()) : 0.0f; }
float Image::preferredHeight() const { return picture ? static_cast<float>(picture->height()) : 0.0f; }

void Image::setNativeSize() {
    // Without a picture the preferred size is zero, so the rectangle is left alone rather than
    // collapsed.
    if (!picture) return;
    if (RectTransform* rt = rectTransform()) rt->setSize(Vec2(preferredWidth(), preferredHeight()));
}

void Image::populate(UiPainter& painter, const Rect& screenRect) {
    const Color c = drawColor();
    if (!picture) {
        painter.fill(screenRect, c);
        return;
    }
    if (type == Type::Sliced) {
        populateSliced(painter, screenRect, painter.scale());
        return;
    }
    Rect area = screenRect;
    // Both checks guard divisions: by the picture's height here, and by the area's own sides
    // below.
    if (preserveAspect && picture->height() > 0 && !area.empty()) {
        const float aspect = static_cast<float>(picture->width()) / static_cast<float>(picture->height());
        Vec2 size = area.size();
        // A 200x100 picture has aspect 2. In a 300x100 area the ratio 3 is larger, so the width
        // shrinks to 200; in a 100x100 area the height shrinks to 50.
        if (size.x / size.y > aspect) {
            size.x = size.y * aspect;
        } else {
            size.y = size.x / aspect;
        }
        area = Rect{area.center() - size * 0.5f, area.center() + size * 0.5f};
    }
    painter.quad(area, c, picture.shared());
}

void Image::populateSliced(UiPainter& painter, const Rect& area, float scale) {
    const Vec2 texSize(static_cast<float>(picture->width()), static_cast<float>(picture->height()));
    // Borders on screen; shrunk together when the rectangle is too small for them.
    Vec2 lo = Vec2(border.x, border.y) * borderScale * scale;
    Vec2 hi = Vec2(border.z, border.w) * borderScale * scale;
    const Vec2 size = area.size();
    for (int axis = 0; axis < 2; ++axis) {
        const float total = lo[axis] + hi[axis];
        if (total > size[axis] && total > 0.0f) {
            // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and the
            // middle column has no width. Each axis shrinks on its own.
            const float k = size[axis] / total;
            lo[axis] *= k;
            hi[axis] *= k;
        }
    }
    const float xs[4] = {area.min.x, area.min.x + lo.x, area.max.x - hi.x, area.max.x};
    const float ys[4] = {area.min.y, area.min.y + lo.y, area.max.y - hi.y, area.max.y};
    // Texture cuts use the unscaled border, so shrinking on screen squeezes the border's picture
    // instead of cropping it. A border of 16 in a 64 pixel picture cuts at 0.25 and 0.75.
    const float us[4] = {0.0f, border.x / texSize.x, 1.0f - border.z / texSize.x, 1.0f};
    const float vs[4] = {0.0f, border.y / texSize.y, 1.0f - border.w / texSize.y, 1.0f};
    const Color c = drawColor();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            painter.quad(Rect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, c, picture.shared(), {us[i], vs[j]},
                         {us[i + 1], vs[j + 1]});
        }
    }
}

} // namespace deeper::ui
