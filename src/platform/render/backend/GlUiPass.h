#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include "platform/math/MathTypes.h"
#include "platform/render/backend/GlProgram.h"

#include <vector>

namespace deeper {

class GlTextureCache;
struct UiDrawList;

// Draws the interface's quads in order over whatever the bound target holds,
// one draw call per run of quads that share a texture and mode.
class GlUiPass {
public:
    GlUiPass();
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Returns the number of draw calls.
    int draw(const UiDrawList& list, IVec2 screen, GlTextureCache& textures);

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    void flush(int& calls);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<Vertex> vertices_;
};

} // namespace deeper
