/*
 * Turns a string into a mesh of textured quads, one for each visible glyph, laid out from the
 * shared font atlas. mesh() builds on demand: it compares the layout fields with the copies saved
 * by the last rebuild() and lays the text out again only when one differs, so fields can be
 * written directly without notifying anything. Enabling and disabling keep a list shared by all
 * scenes, which liveIn() filters.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Utf8.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Mesh.h"

#include <algorithm>

namespace deeper {

// Leaving the list here as well keeps live_ from pointing at a destroyed object if it was still
// enabled.
TextMesh::~TextMesh() { live_.remove(liveSlot_); }

void TextMesh::visitFields(FieldVisitor& v) {
    field(v, "text", text);
    field(v, "color", color);
    field(v, "characterSize", characterSize);
    field(v, "lineSpacing", lineSpacing);
    field(v, "anchor", anchor);
    field(v, "alignment", alignment);
}

void TextMesh::onEnable() { live_.add(this, liveSlot_); }
void TextMesh::onDisable() { live_.remove(liveSlot_); }

// The colour is not compared, because it is not stored in the vertices; changing it keeps the
// built mesh.
const std::shared_ptr<Mesh>& TextMesh::mesh() {
    if (!mesh_ || builtText_ != text || builtSize_ != characterSize || builtSpacing_ != lineSpacing ||
        builtAnchor_ != anchor || builtAlignment_ != alignment) {
        rebuild();
    }
    return mesh_;
}

Aabb TextMesh::bounds() { return mesh()->bounds().transformed(transform().localToWorld()); }

void TextMesh::rebuild() {
    const FontAtlas& font = FontAtlas::shared();
    // characterSize is the height from the lowest descender to the highest ascender.
    const float scale = characterSize / (font.ascent() - font.descent());
    const float lineStep = font.lineHeight() * lineSpacing;

    // Lay out in font pixels, one line at a time, then align and anchor.
    struct Line {
        size_t firstVertex;
        float width;
    };
    auto mesh = std::make_shared<Mesh>();
    // Starts with one line, so even empty text has a last line to write to and the line count
    // below never reaches zero.
    std::vector<Line> lines{{0, 0.0f}};
    float penX = 0.0f;
    // The first baseline sits one ascent down, which puts the top of the block at y = 0.
    float penY = -font.ascent();
    std::vector<MeshVertex>& vertices = mesh->vertices();
    std::vector<uint32_t>& indices = mesh->indices();
    for (char32_t cp : decodeUtf8(text)) {
        if (cp == U'\n') {
            lines.push_back({vertices.size(), 0.0f});
            penX = 0.0f;
            penY -= lineStep;
            continue;
        }
        const FontAtlas::Glyph& g = font.glyph(cp);
        if (!g.empty()) {
            const auto base = static_cast<uint32_t>(vertices.size());
            const Vec3 n{0.0f, 0.0f, -1.0f};
            vertices.push_back({{penX + g.offsetMin.x, penY + g.offsetMin.y, 0}, n, {g.uvMin.x, g.uvMin.y}});
            vertices.push_back({{penX + g.offsetMax.x, penY + g.offsetMin.y, 0}, n, {g.uvMax.x, g.uvMin.y}});
            vertices.push_back({{penX + g.offsetMax.x, penY + g.offsetMax.y, 0}, n, {g.uvMax.x, g.uvMax.y}});
            vertices.push_back({{penX + g.offsetMin.x, penY + g.offsetMax.y, 0}, n, {g.uvMin.x, g.uvMax.y}});
            // Counter-clockwise about -z, the side the text is read from.
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        // Blank glyphs such as spaces add no quad but still move the pen.
        penX += g.advance;
        lines.back().width = penX;
    }
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float alignFactor = alignment == Alignment::Left ? 0.0f : alignment == Alignment::Center ? 0.5f : 1.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t end = i + 1 < lines.size() ? lines[i + 1].firstVertex : vertices.size();
        const float shift = (widest - lines[i].width) * alignFactor;
        for (size_t v = lines[i].firstVertex; v < end; ++v) vertices[v].position.x += shift;
    }
    const float height = font.ascent() - font.descent() + lineStep * static_cast<float>(lines.size() - 1);
    // Anchors count left to right, then top to bottom, three to a row.
    const int a = static_cast<int>(anchor);
    // Value 5 gives column 2 and row 1: the right edge, halfway down.
    const int column = a % 3;
    const int row = a / 3;
    const float ax = static_cast<float>(column) * 0.5f * widest;
    const float ay = -(static_cast<float>(row) * 0.5f * height);
    // The anchor offset is in font pixels, so it is subtracted before scaling. A block 140 high in
    // row 1 has ay = -70 and ends up spanning 70 to -70, times scale.
    for (MeshVertex& v : vertices) v.position = (v.position - Vec3(ax, ay, 0.0f)) * scale;
    mesh->finish();

    mesh_ = std::move(mesh);
    builtText_ = text;
    builtSize_ = characterSize;
    builtSpacing_ = lineSpacing;
    builtAnchor_ = anchor;
    builtAlignment_ = alignment;
}

std::vector<TextMesh*> TextMesh::liveIn(const Scene& scene) {
    std::vector<TextMesh*> out;
    for (TextMesh* t : live_.items()) {
        if (&t->scene() == &scene) out.push_back(t);
    }
    return out;
}

} // namespace deeper
