/*
 * Measures a label's text and draws it as one quad per visible glyph. Layouts are made in canvas
 * units and turned into pixels only while painting, so wrapping does not depend on the screen
 * scale. Drawing goes through a cache of one layout, while the preferred sizes build their own
 * each time. The painting step is static and takes everything it needs as arguments, so other
 * controls can draw text with it too.
 */
#include "platform/ui/Label.h"

#include "platform/core/Fields.h"
#include "platform/core/Utf8.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

#include <cmath>

namespace deeper::ui {

void Label::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "text", text);
    field(v, "font", font);
    field(v, "fontSize", fontSize);
    field(v, "alignment", alignment);
    field(v, "wrap", wrap);
    field(v, "lineSpacing", lineSpacing);
}

Font& Label::resolvedFont() const { return font ? *font : *Font::defaultFont(); }

// The returned reference is to the single cached layout, so a later call with a changed text,
// font, size, spacing or wrap width overwrites what it refers to.
const TextLayout& Label::layout(float width) const {
    const Font* f = &resolvedFont();
    // With wrapping off the key holds the same width whatever the caller passes, so resizing the
    // rectangle does not rebuild the layout.
    const float wrapWidth = wrap ? width : TextLayout::kNoWrap;
    const bool same = cacheKey_ && cacheKey_->font == f && cacheKey_->size == fontSize &&
                      cacheKey_->width == wrapWidth && cacheKey_->spacing == lineSpacing && cacheKey_->text == text;
    if (!same) {
        cached_ = TextLayout::build(*f, decodeUtf8(text), fontSize, wrapWidth, lineSpacing);
        cacheKey_ = CacheKey{text, f, fontSize, wrapWidth, lineSpacing};
    }
    return cached_;
}

float Label::preferredWidth() const {
    // Built apart from the cache: an unwrapped measurement stored there would push out the wrapped
    // layout used for drawing.
    return TextLayout::build(resolvedFont(), decodeUtf8(text), fontSize, TextLayout::kNoWrap, lineSpacing).width();
}

float Label::preferredHeight() const { return preferredHeightForWidth(rect().width()); }

float Label::preferredHeightForWidth(float width) const {
    if (!wrap) width = TextLayout::kNoWrap;
    return TextLayout::build(resolvedFont(), decodeUtf8(text), fontSize, width, lineSpacing).height();
}

void Label::populate(UiPainter& painter, const Rect& screenRect) {
    const Color c = drawColor();
    if (text.empty() || c.a <= 0.0f) return;
    // Wrapped at the width in canvas units exactly as preferredHeight measures it,
    // so a block sized by its preferred height never gains a line when drawn.
    paintText(painter, resolvedFont(), layout(rect().width()), fontSize, painter.scale(), screenRect, alignment, c);
}

void Label::paintText(UiPainter& painter, Font& font, const TextLayout& lay, float fontSize, float scale,
                      const Rect& screenRect, TextAnchor alignment, Color color) {
    // The atlas is asked for by pixel size: a font size of 32 at scale 1.5 asks for 48. If the one
    // returned were 40 pixels, glyphScale would be 1.2.
    const FontAtlas& atlas = font.atlas(static_cast<int>(std::lround(fontSize * scale)));
    // Glyphs come from the nearest atlas size and are scaled the rest of the way.
    const float glyphScale = fontSize * scale / static_cast<float>(atlas.pixelSize());

    // Relies on TextAnchor counting row by row, three to a row: MiddleRight is 5, giving column 2
    // and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float blockHeight = lay.height() * scale;
    float top = screenRect.max.y;
    if (row == 1) top = screenRect.center().y + blockHeight * 0.5f;
    if (row == 2) top = screenRect.min.y + blockHeight;
    // Half of the line height left over by the glyphs goes above them. With a line height of 40,
    // an ascent of 26 and a descent of -8, lead is 3.
    const float lead = (lay.lineHeight - (lay.ascent - lay.descent)) * 0.5f;

    for (size_t li = 0; li < lay.lines.size(); ++li) {
        const TextLayout::Line& line = lay.lines[li];
        const float lineWidth = line.width * scale;
        float left = screenRect.min.x;
        if (column == 1) left = screenRect.center().x - lineWidth * 0.5f;
        if (column == 2) left = screenRect.max.x - lineWidth;
        // Whole pixels for the baseline and each pen position keep glyphs sharp.
        const float baseline = std::round(top - (static_cast<float>(li) * lay.lineHeight + lead + lay.ascent) * scale);
        for (size_t i = line.begin; i < line.end; ++i) {
            const FontAtlas::Glyph* g = atlas.find(lay.chars[i]);
            // Skipping a glyph shifts nothing after it, because each pen position comes from the
            // layout and not from a running sum.
            if (!g || g->empty()) continue;
            const float pen = std::round(left + lay.x[i] * scale);
            const Rect box{{pen + g->offsetMin.x * glyphScale, baseline + g->offsetMin.y * glyphScale},
                           {pen + g->offsetMax.x * glyphScale, baseline + g->offsetMax.y * glyphScale}};
            painter.quad(box, color, atlas.texture(), g->uvMin, g->uvMax, true);
        }
    }
}

} // namespace deeper::ui
