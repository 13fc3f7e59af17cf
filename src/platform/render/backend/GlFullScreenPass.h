#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include "platform/math/MathTypes.h"
#include "platform/render/backend/GlProgram.h"

#include <memory>
#include <set>
#include <string>

namespace deeper {

class Material;

// Full-screen triangles: copies through a material's shader ("Copy",
// "FilmGrain"), the pipeline's own post-processing (a glow around what is
// brighter than a threshold, then the upscale to the screen with a faint
// ordered dither against banding in the dark), and plain texture copies.
class GlFullScreenPass {
public:
    GlFullScreenPass();
    ~GlFullScreenPass();
    GlFullScreenPass(const GlFullScreenPass&) = delete;
    GlFullScreenPass& operator=(const GlFullScreenPass&) = delete;

    // Draws the texture over the whole bound target through the material
    // (null: an exact copy). Unknown shaders copy, with one logged error each.
    void drawMaterial(GLuint source, IVec2 targetSize, const Material* material, float timeSeconds);
    // Glow steps: the bright parts into a smaller target, then a blur along step (in uv).
    void drawBrightPass(GLuint source, IVec2 sourceSize, float threshold);
    void drawBlur(GLuint source, Vec2 step);
    // The last step into the screen target: the image plus its glow (0 for none).
    // gamma: the brightness of the final picture (1 leaves it as drawn).
    void drawPipelinePost(GLuint source, GLuint glow, float glowStrength, float gamma);
    void drawCopy(GLuint source);

private:
    void drawTriangle(GLuint source);

    GlProgram copy_;
    GlProgram grain_;
    GlProgram post_;
    GlProgram bright_;
    GlProgram blur_;
    GLuint vao_ = 0;
    std::set<std::string> reportedShaders_;
};

} // namespace deeper
