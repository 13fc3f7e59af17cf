/*
 * Renders a set of characters into one square texture and records where each glyph lies in it and
 * how it sits around the pen. The constructor does all the work, trying larger squares until the
 * glyphs fit, then flips the result from stb's top-down rows to bottom-up ones; find only looks up
 * what was stored.
 */
#include "platform/ui/FontAtlas.h"

#include "platform/core/Errors.h"
#include "platform/render/Texture.h"

#include <stb_truetype.h>

#include <string>

namespace deeper::ui {

FontAtlas::FontAtlas(const unsigned char* fontData, int pixelSize, const std::vector<int>& codepoints)
    : pixelSize_(pixelSize) {
    // stb's range takes a pointer to non-const codepoints, hence the copy.
    std::vector<int> chars = codepoints;
    std::vector<stbtt_packedchar> packed(chars.size(), stbtt_packedchar{});
    stbtt_pack_range range{};
    // The macro marks the size as an em size; a plain number would set the height from ascent to
    // descent instead.
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    range.array_of_unicode_codepoints = chars.data();
    range.num_chars = static_cast<int>(chars.size());
    range.chardata_for_range = packed.data();
    int side = 256;
    std::vector<unsigned char> coverage;
    for (;; side *= 2) {
        if (side > 2048) throw GameError("font atlas of " + std::to_string(pixelSize) + " px does not fit 2048x2048");
        // Each attempt starts from an empty image of the new size, so nothing of a failed one
        // remains.
        coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context context;
        // One pixel of padding keeps neighbouring glyphs apart when the texture is sampled.
        if (!stbtt_PackBegin(&context, coverage.data(), side, side, 0, 1, nullptr)) {
            throw GameError("font atlas: cannot start packing");
        }
        stbtt_PackSetOversampling(&context, 1, 1);
        // Fails only when the glyphs do not fit: every character is in the font.
        const int ok = stbtt_PackFontRanges(&context, fontData, 0, &range, 1);
        stbtt_PackEnd(&context);
        if (ok) break;
    }
    // stb writes rows from the top; textures keep rows from the bottom.
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (int y = 0; y < side; ++y) {
        // With side 256, texture row 0 takes stb row 255.
        const size_t src = static_cast<size_t>(side - 1 - y) * static_cast<size_t>(side);
        const size_t dst = static_cast<size_t>(y) * static_cast<size_t>(side);
        for (int x = 0; x < side; ++x) {
            uint8_t* px = &rgba[(dst + static_cast<size_t>(x)) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = coverage[src + static_cast<size_t>(x)];
        }
    }
    texture_ = std::make_shared<Texture>(side, side);
    texture_->setPixels(std::move(rgba));
    const float inv = 1.0f / static_cast<float>(side);
    for (size_t i = 0; i < chars.size(); ++i) {
        const stbtt_packedchar& pc = packed[i];
        AtlasGlyph g;
        // The flip swaps the vertical edges: in a 256-pixel atlas, y0 = 10 and y1 = 30 give v from
        // 226/256 to 246/256.
        g.uvMin = Vec2(pc.x0 * inv, 1.0f - pc.y1 * inv);
        g.uvMax = Vec2(pc.x1 * inv, 1.0f - pc.y0 * inv);
        // stb's offsets grow downwards, so yoff -12 and yoff2 3 become a box from -3 to 12 around
        // the baseline.
        g.boxMin = Vec2(pc.xoff, -pc.yoff2);
        g.boxMax = Vec2(pc.xoff2, -pc.yoff);
        glyphs_.emplace(static_cast<char32_t>(chars[i]), g);
    }
}

const AtlasGlyph* FontAtlas::find(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

} // namespace deeper::ui
