#include "platform/render/FontAtlas.h"

#include "platform/core/Errors.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>
#include <string>

namespace deeper {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// What the game's three languages and its interface use.
constexpr Range kGameRanges[] = {
    {0x0020, 0x007E}, // ASCII
    {0x00A0, 0x00FF}, // Latin-1: « » ° © and accented letters
    {0x0400, 0x04FF}, // Cyrillic
    {0x2010, 0x2027}, // dashes, quotes, ellipsis
    {0x2116, 0x2116}, // numero sign
    {0x2190, 0x2193}, // arrows
    {0x25A0, 0x25FF}, // geometric shapes (▲ ▼ ● ■)
    {0xFFFD, 0xFFFD}, // replacement character
};

// World text is drawn at any distance from one atlas, so it is baked large.
constexpr int kSharedPixelSize = 48;

} // namespace

FontAtlas::FontAtlas(const stbtt_fontinfo& font, int pixelSize, const std::vector<int>& codepoints)
    : pixelSize_(pixelSize) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    std::vector<int> chars = codepoints;
    std::vector<stbtt_packedchar> packed(chars.size(), stbtt_packedchar{});
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    range.array_of_unicode_codepoints = chars.data();
    range.num_chars = static_cast<int>(chars.size());
    range.chardata_for_range = packed.data();
    int side = 256;
    std::vector<unsigned char> coverage;
    for (;; side *= 2) {
        if (side > 2048) throw GameError("font atlas of " + std::to_string(pixelSize) + " px does not fit 2048x2048");
        coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, coverage.data(), side, side, 0, 1, nullptr)) {
            throw GameError("font atlas: cannot start packing");
        }
        stbtt_PackSetOversampling(&context, 1, 1);
        // Fails only when the glyphs do not fit: every character is in the font.
        // The game's fonts are single fonts, not collections, so the index is 0.
        const int ok = stbtt_PackFontRanges(&context, font.data, 0, &range, 1);
        stbtt_PackEnd(&context);
        if (ok) break;
    }
    // stb writes rows from the top; textures keep rows from the bottom. The
    // coverage alone is kept: a quarter of white pixels with that alpha.
    std::vector<uint8_t> alpha(coverage.size());
    const auto row = static_cast<size_t>(side);
    for (size_t y = 0; y < row; ++y) {
        std::copy_n(coverage.begin() + static_cast<std::ptrdiff_t>((row - 1 - y) * row), row,
                    alpha.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    coverage = {};
    texture_ = std::make_shared<Texture>(side, side, std::move(alpha), Texture::Format::Alpha8);
    const float inv = 1.0f / static_cast<float>(side);
    for (size_t i = 0; i < chars.size(); ++i) {
        const stbtt_packedchar& pc = packed[i];
        Glyph g;
        g.uvMin = Vec2(pc.x0 * inv, 1.0f - pc.y1 * inv);
        g.uvMax = Vec2(pc.x1 * inv, 1.0f - pc.y0 * inv);
        g.offsetMin = Vec2(pc.xoff, -pc.yoff2);
        g.offsetMax = Vec2(pc.xoff2, -pc.yoff);
        g.advance = pc.xadvance;
        glyphs_.emplace(static_cast<char32_t>(chars[i]), g);
    }
}

std::vector<int> FontAtlas::gameCharacters(const stbtt_fontinfo& font) {
    std::vector<int> out;
    for (const Range& r : kGameRanges) {
        for (char32_t c = r.first; c <= r.last; ++c) {
            if (stbtt_FindGlyphIndex(&font, static_cast<int>(c)) != 0) out.push_back(static_cast<int>(c));
        }
    }
    return out;
}

const FontAtlas& FontAtlas::shared() {
    static const FontAtlas atlas = [] {
        const std::string file = DEEPER_FONT_FILE;
        std::ifstream in(file, std::ios::binary);
        if (!in) throw GameError(file + ": the font cannot be read");
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) throw GameError(file + ": not a font");
        // The bytes are only read while the glyphs are baked.
        return FontAtlas(info, kSharedPixelSize, gameCharacters(info));
    }();
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codepoint) const {
    const Glyph* g = find(codepoint);
    return g ? *g : glyphs_.at(U'?');
}

} // namespace deeper
