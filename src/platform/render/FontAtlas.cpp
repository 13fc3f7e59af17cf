#include "platform/render/FontAtlas.h"

#include "platform/core/Errors.h"
#include "platform/render/Texture.h"

#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace deeper {
namespace {

struct Range {
    int first;
    int count;
};

// ASCII, Cyrillic (U+0400..U+045F covers Russian and Ukrainian), Ґ ґ, a few signs.
constexpr Range kRanges[] = {{32, 95},    {0x0400, 0x60}, {0x0490, 2}, {0x00B0, 1},
                             {0x00AB, 1}, {0x00BB, 1},    {0x2014, 1}, {0x2116, 1}};

} // namespace

FontAtlas::FontAtlas(const std::filesystem::path& fontFile, float pixelHeight, int atlasSize)
    : pixelHeight_(pixelHeight) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) throw GameError(fontFile.string() + ": the font cannot be read");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        throw GameError(fontFile.string() + ": not a font");
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    std::vector<unsigned char> coverage(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize));
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), atlasSize, atlasSize, 0, 1, nullptr)) {
        throw GameError("font atlas could not start");
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const Range& r : kRanges)
        packed.emplace_back(static_cast<size_t>(r.count));
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        range.font_size = pixelHeight;
        range.first_unicode_codepoint_in_range = kRanges[i].first;
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    const int ok = stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!ok) throw GameError(fontFile.string() + ": the glyphs do not fit a " + std::to_string(atlasSize) + " atlas");

    // stb packs rows from the top; the texture counts rows from the bottom.
    const float size = static_cast<float>(atlasSize);
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        for (int c = 0; c < kRanges[i].count; ++c) {
            const stbtt_packedchar& p = packed[i][static_cast<size_t>(c)];
            Glyph g;
            g.offsetMin = {p.xoff, -p.yoff2};
            g.offsetMax = {p.xoff2, -p.yoff};
            g.uvMin = {p.x0 / size, 1.0f - p.y1 / size};
            g.uvMax = {p.x1 / size, 1.0f - p.y0 / size};
            g.advance = p.xadvance;
            glyphs_[static_cast<char32_t>(kRanges[i].first + c)] = g;
        }
    }

    texture_ = std::make_shared<Texture>(atlasSize, atlasSize);
    std::vector<uint8_t> rgba(coverage.size() * 4u);
    for (int y = 0; y < atlasSize; ++y) {
        for (int x = 0; x < atlasSize; ++x) {
            const size_t src =
                static_cast<size_t>(atlasSize - 1 - y) * static_cast<size_t>(atlasSize) + static_cast<size_t>(x);
            const size_t dst = (static_cast<size_t>(y) * static_cast<size_t>(atlasSize) + static_cast<size_t>(x)) * 4u;
            rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
            rgba[dst + 3] = coverage[src];
        }
    }
    texture_->setPixels(std::move(rgba));
}

FontAtlas& FontAtlas::shared() {
    static FontAtlas atlas(DEEPER_FONT_FILE, 48.0f, 1024);
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.at(U'?');
}

std::vector<char32_t> FontAtlas::decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(extra) >= text.size()) { // cut off mid-character
            out.push_back(0xFFFD);
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace deeper
