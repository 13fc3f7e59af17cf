/*
 * Keeps one framebuffer object and its attachments, rebuilding them when the requested shape
 * changes. ensure compares a request with the stored size, sample count and depth flag; bind and
 * blitTo then use whatever it last built. A rebuild leaves the new framebuffer bound while an
 * early return binds nothing, so bind must come before drawing. All calls that touch GL objects
 * need the current context, the destructor's release included.
 */
#include "platform/render/backend/GlTarget.h"

#include "platform/core/Errors.h"

#include <string>

namespace deeper {

void GlTarget::ensure(IVec2 size, int samples, bool depth) {
    // Size and samples are normalised before the comparison, so 0x600 with 1 sample is stored as
    // 1x600 with 0, and asking for the same again returns early.
    size = glm::max(size, IVec2(1));
    if (samples < 2) samples = 0;
    if (valid() && size == size_ && samples == samples_ && depth == depth_) return;
    release();
    size_ = size;
    samples_ = samples;
    depth_ = depth;

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples_ > 0) {
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size_.x, size_.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    } else {
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 exists and GL's default minifying filter expects mipmaps, so without this
        // the texture would be incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    }
    if (depth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        // Colour and depth must have the same sample count, or the framebuffer is incomplete.
        if (samples_ > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size_.x, size_.y);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // This zeroes framebuffer_, so valid() turns false and the next ensure tries again even
        // for the same request.
        release();
        throw GameError("render target " + std::to_string(size.x) + "x" + std::to_string(size.y) + " with " +
                        std::to_string(samples) + " samples is not complete (status " + std::to_string(status) + ")");
    }
}

void GlTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    // Zeroed names make a repeated release do nothing.
    framebuffer_ = colorTexture_ = colorBuffer_ = depthBuffer_ = 0;
}

void GlTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

void GlTarget::blitTo(const GlTarget& destination, GLenum filter) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, destination.size_.x, destination.size_.y, GL_COLOR_BUFFER_BIT,
                      filter);
    // Resets both the read and the draw binding, so the caller must bind its next target itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace deeper
