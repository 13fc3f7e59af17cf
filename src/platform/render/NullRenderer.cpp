#include "platform/render/NullRenderer.h"

#include "platform/render/DebugLines.h"
#include "platform/render/UiDrawList.h"

namespace deeper {

void NullRenderer::beginFrame() {
    stats_ = RenderStats{};
    stats_.screenSize = size_;
}

void NullRenderer::render(Scene&) {}

void NullRenderer::drawUi(const UiDrawList& list) { stats_.uiDrawCalls += list.quads.empty() ? 0 : 1; }

void NullRenderer::endFrame() { DebugLines::clear(); }

Image NullRenderer::readPixels() {
    Image image;
    image.width = size_.x;
    image.height = size_.y;
    image.rgba.assign(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4u, 0);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

} // namespace deeper
