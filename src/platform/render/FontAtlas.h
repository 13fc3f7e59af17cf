#pragma once

#include "platform/math/MathTypes.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace deeper {

class Texture;

// Glyphs of one font baked into a texture (coverage in alpha, white colour):
// printable ASCII, Cyrillic (Russian and Ukrainian) and a few signs.
class FontAtlas {
  public:
    struct Glyph {
        Vec2 offsetMin{0.0f}; // quad corners relative to the pen, pixels, y up
        Vec2 offsetMax{0.0f};
        Vec2 uvMin{0.0f};
        Vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    // Raises GameError when the font cannot be read or packed.
    FontAtlas(const std::filesystem::path& fontFile, float pixelHeight, int atlasSize);

    // The game's default font, made on first use.
    static FontAtlas& shared();

    // Unknown characters draw as '?'.
    const Glyph& glyph(char32_t codepoint) const;
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // UTF-8 to code points; malformed bytes become U+FFFD.
    static std::vector<char32_t> decodeUtf8(std::string_view text);

  private:
    float pixelHeight_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> texture_;
};

} // namespace deeper
