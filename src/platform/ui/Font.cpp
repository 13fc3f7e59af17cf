/*
 * Loads a TrueType font, checks its table directory before stb_truetype reads it, and answers
 * layout questions from it. Measurements are kept in font units and multiplied by emScale_ and the
 * size asked for, so one cached value serves all sizes. Glyph indices, kerning pairs and atlases
 * are stored on first use, even from const methods.
 */
#include "platform/ui/Font.h"

#include "platform/core/Errors.h"
#include "platform/data/Assets.h"
#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace deeper::ui {

namespace {

// Most significant byte first, as TrueType stores numbers. The caller makes sure that four bytes
// exist at the position.
uint32_t readU32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// stb trusts the offsets in the file; a font whose table directory points past
// its end would make it read outside the buffer, so such files are refused here.
bool tablesInside(const std::vector<uint8_t>& d) {
    if (d.size() < 12) return false;
    const size_t tables = (size_t(d[4]) << 8) | d[5];
    // A 12-byte header is followed by 16 bytes per table, so 10 tables need at least 172 bytes.
    if (12 + tables * 16 > d.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + i * 16;
        // 64-bit values keep the sum from wrapping: offset 0xFFFFFFF0 plus length 0x20 would come
        // out as 0x10 in 32 bits and pass the test.
        const uint64_t offset = readU32(d, entry + 8);
        const uint64_t length = readU32(d, entry + 12);
        if (offset + length > d.size()) return false;
    }
    return true;
}

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string() + ": cannot open the font file");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// stb keeps a pointer into data_ rather than a copy, so the bytes must stay unchanged for as long
// as info_ is used.
Font::Font(std::vector<uint8_t> data) : data_(std::move(data)), info_(std::make_unique<stbtt_fontinfo>()) {
    // Only single fonts (not collections) are taken, so the directory starts at 0.
    if (!tablesInside(data_) || !stbtt_InitFont(info_.get(), data_.data(), 0)) {
        throw DataError("not a TrueType font");
    }
    emScale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &lineGap_);
    atlasChars_ = FontAtlas::gameCharacters(*info_);
    if (hasGlyph(0xFFFD)) replacement_ = 0xFFFD;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::loadAsset(const std::filesystem::path& file) {
    try {
        return std::make_shared<Font>(readFile(file));
    } catch (const DataError& e) {
        throw DataError(file.string() + ": " + e.what());
    }
}

std::shared_ptr<Font> Font::defaultFont() {
    static std::shared_ptr<Font> font;
    // If loading throws, the pointer stays empty and the next call tries again.
    if (font) return font;
    if (Assets::exists("fonts/DejaVuSans.ttf")) {
        font = Assets::load<Font>("fonts/DejaVuSans.ttf");
    } else {
        font = loadAsset(DEEPER_FONT_FILE);
    }
    return font;
}

int Font::glyphIndex(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c));
    // Index 0, meaning no such glyph, is stored as well, so missing characters are not searched
    // for again.
    glyphs_.emplace(c, index);
    return index;
}

char32_t Font::drawable(char32_t c) const {
    if (c == U'\t') return U' ';
    // The binary search needs atlasChars_ in ascending order.
    if (std::binary_search(atlasChars_.begin(), atlasChars_.end(), static_cast<int>(c))) return c;
    return replacement_;
}

float Font::advance(char32_t c, float size) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyphIndex(c), &advance, &bearing);
    // With 2048 units to the em, an advance of 1024 at size 20 gives 10.
    return static_cast<float>(advance) * emScale_ * size;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    // The left character fills the upper 32 bits, so AV and VA are separate entries.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    int units = 0;
    if (it != kerning_.end()) {
        units = it->second;
    } else {
        units = stbtt_GetGlyphKernAdvance(info_.get(), glyphIndex(left), glyphIndex(right));
        kerning_.emplace(key, units);
    }
    return static_cast<float>(units) * emScale_ * size;
}

const FontAtlas& Font::atlas(int pixelSize) {
    // A request for 200 shares the atlas made for 128, and one for 2 gets the atlas for 4.
    const int size = std::clamp(pixelSize, 4, kMaxAtlasSize);
    auto it = atlases_.find(size);
    if (it == atlases_.end()) {
        it = atlases_.emplace(size, std::make_unique<FontAtlas>(*info_, size, atlasChars_)).first;
    }
    return *it->second;
}

} // namespace deeper::ui
