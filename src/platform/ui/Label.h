#pragma once

#include "platform/data/Assets.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <optional>
#include <string>

namespace deeper::ui {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// UTF-8 text in its rectangle: wrapped at its width (or not), aligned, coloured.
// Text taller than the rectangle runs over its edge; the preferred height says
// how tall it needs to be.
class Label : public Graphic {
public:
    Label() = default;

    const char* typeName() const override { return "Label"; }
    void visitFields(FieldVisitor& v) override;

    std::string text;
    AssetRef<Font> font;    // the game's font when not set
    float fontSize = 32.0f; // em size in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break lines at the rectangle's width
    float lineSpacing = 1.0f;

    void populate(UiPainter& painter, const Rect& screenRect) override;
    // Width of the longest line when nothing wraps.
    float preferredWidth() const override;
    // Height for the current width (or unwrapped, when wrap is off).
    float preferredHeight() const override;
    float preferredHeightForWidth(float width) const;

    // Draws a laid-out text into a screen rectangle; scale is canvas units to pixels.
    static void paintText(UiPainter& painter, Font& font, const TextLayout& layout, float fontSize, float scale,
                          const Rect& screenRect, TextAnchor alignment, Color color);

    // The layout for a width, in canvas units (cached for the last width asked).
    const TextLayout& layout(float width) const;
    Font& resolvedFont() const;

private:
    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        float size = 0.0f;
        float width = 0.0f;
        float spacing = 0.0f;
    };
    mutable std::optional<CacheKey> cacheKey_;
    mutable TextLayout cached_;
};

} // namespace deeper::ui
