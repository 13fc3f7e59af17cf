#include "platform/render/GlRenderer.h"

#include "platform/render/GlTextureCache.h"
#include "platform/render/GlUiPass.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"

#include <GLES3/gl3.h>

namespace deeper {

GlRenderer::GlRenderer(Window& window)
    : window_(window), textures_(std::make_unique<GlTextureCache>()), ui_(std::make_unique<GlUiPass>()) {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::beginFrame() {
    stats_ = RenderStats{};
    screenSize_ = glm::max(window_.drawableSize(), IVec2(1));
    stats_.screenSize = screenSize_;
    screen_.ensure(screenSize_, 0, false);
    screen_.bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    frameOpen_ = true;
}

void GlRenderer::render(Scene&) {
    if (!frameOpen_) beginFrame();
}

void GlRenderer::drawUi(const UiDrawList& list) {
    if (!frameOpen_) beginFrame();
    screen_.bind();
    stats_.uiDrawCalls += ui_->draw(list, screenSize_, *textures_);
}

void GlRenderer::endFrame() {
    if (!frameOpen_) beginFrame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screenSize_.x, screenSize_.y, 0, 0, screenSize_.x, screenSize_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.swap();
    textures_->sweep();
    frameOpen_ = false;
}

Image GlRenderer::readPixels() {
    if (!frameOpen_) beginFrame();
    Image image;
    image.width = screenSize_.x;
    image.height = screenSize_.y;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

} // namespace deeper
