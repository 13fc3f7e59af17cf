#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"

#include <algorithm>

namespace deeper::ui {

namespace {

// Lines break at plain spaces only; a no-break space holds its words together.
bool isSpace(char32_t c) { return c == U' '; }

// Measures chars[begin, end) on one line, filling pen positions.
float measure(const Font& font, const std::u32string& chars, size_t begin, size_t end, float size,
              std::vector<float>& x) {
    float pen = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) pen += font.kerning(chars[i - 1], chars[i], size);
        x[i] = pen;
        pen += font.advance(chars[i], size);
    }
    return pen;
}

size_t trimTrailingSpaces(const std::u32string& chars, size_t begin, size_t end) {
    while (end > begin && isSpace(chars[end - 1])) --end;
    return end;
}

} // namespace

float TextLayout::width() const {
    float w = 0.0f;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

TextLayout TextLayout::build(const Font& font, std::u32string_view text, float size, float wrapWidth,
                             float lineSpacing) {
    TextLayout out;
    out.lineHeight = font.lineHeight(size) * lineSpacing;
    out.ascent = font.ascent(size);
    out.descent = font.descent(size);
    out.chars.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'\r') continue;
        out.chars.push_back(c == U'\n' ? c : font.drawable(c));
    }
    out.x.assign(out.chars.size(), 0.0f);
    if (out.chars.empty()) return out;

    const std::u32string& chars = out.chars;
    size_t lineStart = 0;
    for (;;) {
        // One paragraph: up to the next line feed.
        size_t paragraphEnd = chars.find(U'\n', lineStart);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = chars.size();
        size_t start = lineStart;
        do {
            // Take characters while they fit; remember the last space seen.
            float pen = 0.0f;
            size_t i = start;
            size_t lastBreak = std::u32string::npos;
            for (; i < paragraphEnd; ++i) {
                if (i > start) pen += font.kerning(chars[i - 1], chars[i], size);
                const float next = pen + font.advance(chars[i], size);
                if (next > wrapWidth && !isSpace(chars[i]) && i > start) break;
                if (isSpace(chars[i])) lastBreak = i;
                pen = next;
            }
            size_t end = i;
            size_t resume = i;
            if (i < paragraphEnd && lastBreak != std::u32string::npos && lastBreak > start) {
                end = lastBreak;
                resume = lastBreak + 1;
            }
            // Spaces at a break belong to neither line.
            while (resume < paragraphEnd && isSpace(chars[resume])) ++resume;
            end = trimTrailingSpaces(chars, start, end);
            Line line{start, end, 0.0f};
            line.width = measure(font, chars, start, end, size, out.x);
            out.lines.push_back(line);
            start = resume;
        } while (start < paragraphEnd);
        // A line feed at the very end still opens an empty last line.
        if (paragraphEnd == chars.size()) break;
        lineStart = paragraphEnd + 1;
    }
    return out;
}

} // namespace deeper::ui
