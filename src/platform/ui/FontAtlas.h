#pragma once

#include "platform/math/MathTypes.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace deeper {
class Texture;
}

namespace deeper::ui {

// Where one glyph lies in an atlas and where it sits relative to the pen.
struct AtlasGlyph {
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    Vec2 boxMin{0.0f}; // pixels from the pen on the baseline, y up
    Vec2 boxMax{0.0f};
    bool empty() const { return boxMax.x <= boxMin.x || boxMax.y <= boxMin.y; }
};

// A set of characters rendered at one pixel em size into a texture (coverage in
// alpha, white colour), packed into the smallest square of 256, 512, 1024 or
// 2048 pixels that holds them. Every character given must be in the font.
class FontAtlas {
public:
    FontAtlas(const unsigned char* fontData, int pixelSize, const std::vector<int>& codepoints);

    int pixelSize() const { return pixelSize_; }
    // nullptr for characters that are not in the atlas.
    const AtlasGlyph* find(char32_t c) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    int pixelSize_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
};

} // namespace deeper::ui
