/*
 * Turns a list of screen-space quads into triangles and draws them in list order. draw gathers
 * vertices in vertices_ while texture and mask mode stay the same, and flush uploads and draws
 * them when either changes and once more at the end. vertices_ is therefore empty between draws
 * but keeps its capacity. Depth testing and culling are left off afterwards, so a later pass must
 * enable what it needs.
 */
#include "platform/render/backend/GlUiPass.h"

#include "platform/render/UiDrawList.h"
#include "platform/render/backend/GlTextureCache.h"

#include <cstddef>

namespace deeper {
namespace {

// Maps pixels to clip space: on a screen 800 wide, x 0 gives -1, 400 gives 0 and 800 gives 1. y is
// not flipped, so y 0 lands on the framebuffer's bottom row.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In mask mode only the texture's alpha counts and the colour comes from the vertex; otherwise the
// two are multiplied.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform int uAlphaMask;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    oColor = uAlphaMask == 1 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

} // namespace

GlUiPass::GlUiPass() : program_("ui", kVertex, kFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so vbo_ has to be bound before the
    // attribute pointers are set.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

GlUiPass::~GlUiPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

int GlUiPass::draw(const UiDrawList& list, IVec2 screen, GlTextureCache& textures) {
    int calls = 0;
    if (list.quads.empty()) return calls;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over the view; the picture's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreen", Vec2(screen));
    program_.set("uTexture", 0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array state, and flush fills whatever
    // buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    const Texture* runTexture = nullptr;
    bool runMask = false;
    for (const UiQuad& q : list.quads) {
        if (q.max.x <= q.min.x || q.max.y <= q.min.y || q.color.a <= 0.0f) continue;
        // Waiting vertices belong to the previous texture, so they must be drawn before the next
        // one is bound. Visible unmasked quads with textures A, A, B, A make three calls; merging
        // the last A with the first would change the overlap order.
        if (!vertices_.empty() && (q.texture.get() != runTexture || q.alphaMask != runMask)) flush(calls);
        if (vertices_.empty()) {
            runTexture = q.texture.get();
            // Without a texture the white pixel is bound, whose alpha of 1 gives the plain quad
            // colour in both modes.
            runMask = q.alphaMask && q.texture;
            textures.bind(q.texture, 0);
            program_.set("uAlphaMask", runMask ? 1 : 0);
        }
        const Vertex a{{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, q.color};
        const Vertex b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, q.color};
        const Vertex c{{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, q.color};
        const Vertex d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, q.color};
        // Two triangles share the diagonal from a to c, so each quad adds six vertices.
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
    flush(calls);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
}

void GlUiPass::flush(int& calls) {
    if (vertices_.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    ++calls;
}

} // namespace deeper
