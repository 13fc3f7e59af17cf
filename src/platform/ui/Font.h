#pragma once

#include "platform/data/Asset.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace deeper {
class FontAtlas;
}

namespace deeper::ui {

// A TrueType font: metrics for layout at any size, and glyph atlases made on
// first use for each pixel size that is drawn, so small text stays sharp. The
// atlases hold the game's characters (see FontAtlas::gameCharacters); any other
// character is drawn as the replacement glyph.
// Sizes are em sizes, in whatever unit the caller works in.
class Font final : public Asset {
public:
    // Raises DataError when the bytes are not a font.
    explicit Font(std::vector<uint8_t> data);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<Font> loadAsset(const std::filesystem::path& file);
    // The game's font: "fonts/DejaVuSans.ttf" among the data when it is there,
    // else the system's copy found at build time.
    static std::shared_ptr<Font> defaultFont();

    float ascent(float size) const { return static_cast<float>(ascent_) * emScale_ * size; }
    float descent(float size) const { return static_cast<float>(descent_) * emScale_ * size; } // negative
    float lineHeight(float size) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * emScale_ * size; }
    float advance(char32_t c, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    bool hasGlyph(char32_t c) const { return glyphIndex(c) != 0; }
    // The character actually drawn for c: c when the atlases hold it, else the
    // replacement character. Tabs become spaces.
    char32_t drawable(char32_t c) const;

    // Pixel em sizes are clamped to 4..96; larger text scales the largest atlas.
    const FontAtlas& atlas(int pixelSize);
    // Every game character at 96 px packs into 2048 x 2048; from about 110 px they do not.
    static constexpr int kMaxAtlasSize = 96;

private:
    int glyphIndex(char32_t c) const;

    std::vector<uint8_t> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float emScale_ = 0.0f; // font units to one em
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
    char32_t replacement_ = U'?';
    std::vector<int> atlasChars_;
    mutable std::unordered_map<char32_t, int> glyphs_;
    mutable std::unordered_map<uint64_t, int> kerning_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

} // namespace deeper::ui
