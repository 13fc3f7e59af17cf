#pragma once

#include "platform/math/MathTypes.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace deeper::ui {

class Font;

// Where each character of a text goes: lines broken at line feeds and, when a
// width is given, at spaces (a word longer than the width is broken between
// letters). Positions are in the caller's units with the pen at x = 0 at the
// start of every line; characters are the drawable ones (see Font::drawable).
class TextLayout {
public:
    struct Line {
        size_t begin = 0; // index into chars
        size_t end = 0;   // one past the last character shown (trailing spaces excluded)
        float width = 0.0f;
    };

    static constexpr float kNoWrap = std::numeric_limits<float>::infinity();

    static TextLayout build(const Font& font, std::u32string_view text, float size, float wrapWidth = kNoWrap,
                            float lineSpacing = 1.0f);

    std::u32string chars;
    std::vector<float> x; // pen position of each character on its line
    std::vector<Line> lines;
    float lineHeight = 0.0f; // distance between baselines
    float ascent = 0.0f;
    float descent = 0.0f;

    float width() const;
    // Lines times the line height; 0 for an empty text.
    float height() const { return static_cast<float>(lines.size()) * lineHeight; }
};

} // namespace deeper::ui
