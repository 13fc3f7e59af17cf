#pragma once

#include "platform/math/MathTypes.h"
#include "platform/render/GlProgram.h"

#include <memory>
#include <set>
#include <string>

namespace deeper {

class Material;

// Full-screen triangles: copies through a material's shader ("Copy",
// "FilmGrain"), the pipeline's own final step (upscale to the screen with a
// faint ordered dither against banding in the dark), and plain texture copies.
class GlFullScreenPass {
  public:
    GlFullScreenPass();
    ~GlFullScreenPass();
    GlFullScreenPass(const GlFullScreenPass&) = delete;
    GlFullScreenPass& operator=(const GlFullScreenPass&) = delete;

    // Draws the texture over the whole bound target through the material
    // (null: an exact copy). Unknown shaders copy, with one logged error each.
    void drawMaterial(GLuint source, IVec2 targetSize, const Material* material, float timeSeconds);
    // The pipeline's own post-processing into the screen target.
    void drawPipelinePost(GLuint source, IVec2 targetSize);
    void drawCopy(GLuint source);

  private:
    void drawTriangle(GLuint source);

    GlProgram copy_;
    GlProgram grain_;
    GlProgram post_;
    GLuint vao_ = 0;
    std::set<std::string> reportedShaders_;
};

} // namespace deeper
