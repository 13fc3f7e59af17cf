#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include "platform/math/MathTypes.h"

#include <GLES3/gl3.h>

namespace deeper {

// A framebuffer the renderer draws into: an RGBA8 colour texture (or, with
// samples > 1, a multisampled colour renderbuffer that is resolved into a
// texture target) and an optional depth buffer.
class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget() { release(); }
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Recreates the buffers only when the size, sample count or depth need changes.
    void ensure(IVec2 size, int samples, bool depth);
    void release();

    GLuint framebuffer() const { return framebuffer_; }
    GLuint colorTexture() const { return colorTexture_; } // 0 when multisampled
    IVec2 size() const { return size_; }
    int samples() const { return samples_; }
    bool valid() const { return framebuffer_ != 0; }
    void bind() const;

    // Copies the colour into another target of any size (resolving samples).
    void blitTo(const GlTarget& destination, GLenum filter) const;

private:
    IVec2 size_{0};
    int samples_ = 0;
    bool depth_ = false;
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
};

} // namespace deeper
