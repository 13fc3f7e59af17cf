#pragma once

#include "platform/math/MathTypes.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace deeper {

class Texture;

// A set of a font's characters rendered at one pixel em size into a texture
// (coverage in alpha, white colour), packed into the smallest square of 256,
// 512, 1024 or 2048 pixels that holds them. World text and interface text both
// draw from atlases of this kind.
class FontAtlas {
public:
    struct Glyph {
        Vec2 offsetMin{0.0f}; // quad corners relative to the pen on the baseline, pixels, y up
        Vec2 offsetMax{0.0f};
        Vec2 uvMin{0.0f};
        Vec2 uvMax{0.0f};
        float advance = 0.0f; // pixels
        bool empty() const { return offsetMax.x <= offsetMin.x || offsetMax.y <= offsetMin.y; }
    };

    // Every character given must be in the font. Raises GameError when they do
    // not fit the largest square.
    FontAtlas(const stbtt_fontinfo& font, int pixelSize, const std::vector<int>& codepoints);

    // The characters the game's languages and interface use that the font has,
    // in ascending order: printable ASCII, Latin-1, Cyrillic (Russian and
    // Ukrainian included), common punctuation, arrows, geometric shapes and the
    // replacement character.
    static std::vector<int> gameCharacters(const stbtt_fontinfo& font);

    // The world text's atlas of the build's font, made on first use.
    static const FontAtlas& shared();

    int pixelSize() const { return pixelSize_; }
    // nullptr for characters that are not in the atlas.
    const Glyph* find(char32_t codepoint) const;
    // Characters that are not in the atlas draw as '?'.
    const Glyph& glyph(char32_t codepoint) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    int pixelSize_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> texture_;
};

} // namespace deeper
