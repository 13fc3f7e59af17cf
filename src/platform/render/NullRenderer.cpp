/*
 * Runs the per-camera work of a frame and keeps its statistics without producing pixels. render()
 * sizes the scene target, then hands each live camera to the pipeline with this object as the
 * context, so recorded passes come back through executeCommandBuffer() to be checked and counted.
 * The set of requested temporary targets links those two methods and lasts for one camera.
 */
#include "platform/render/NullRenderer.h"

#include "platform/core/Errors.h"
#include "platform/core/Guard.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <string>

namespace deeper {

void NullRenderer::beginFrame() {
    // Only the statistics restart here; blits_ keeps adding up across frames.
    stats_ = RenderStats{};
    stats_.screenSize = size_;
}

void NullRenderer::render(Scene& scene) {
    const RenderPipelineSettings& settings = *pipeline();
    const Vec2 scaled = glm::round(Vec2(size_) * settings.renderScale());
    // At 1280 by 720 a scale of 0.5 gives 640 by 360. The minimum of 1 keeps the aspect division
    // below from dividing by zero.
    const IVec2 sceneSize = glm::max(IVec2(scaled), IVec2(1));
    stats_.sceneSize = sceneSize;
    stats_.samples = settings.msaaSampleCount();
    const RenderTargetDescriptor descriptor{sceneSize.x, sceneSize.y, stats_.samples};
    for (Camera* camera : Camera::liveIn(scene)) {
        camera->setAspect(static_cast<float>(sceneSize.x) / static_cast<float>(sceneSize.y));
        // A target requested for one camera must not satisfy a blit made for the next.
        requested_.clear();
        guarded("render passes",
                [&] { stats_.fullScreenPasses += settings.runCameraPasses(*camera, descriptor, *this); });
    }
}

void NullRenderer::executeCommandBuffer(const CommandBuffer& buffer) {
    for (const CommandBuffer::Command& c : buffer.commands()) {
        if (c.type == CommandBuffer::Command::Type::GetTemporary) {
            requested_.insert(c.temporaryId);
            continue;
        }
        for (const RenderTargetId& id : {c.source, c.destination}) {
            if (id.kind == RenderTargetId::Kind::Temporary && !requested_.count(id.id)) {
                throw GameError("render target " + std::to_string(id.id) + " was used before it was requested");
            }
        }
        ++blits_;
    }
}

void NullRenderer::drawUi(const UiDrawList& list) { stats_.uiDrawCalls += list.quads.empty() ? 0 : 1; }

void NullRenderer::endFrame() { DebugLines::clear(); }

Image NullRenderer::readPixels() {
    Image image;
    image.width = size_.x;
    image.height = size_.y;
    image.rgba.assign(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4u, 0);
    // Every fourth byte is alpha, so the image is opaque black.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

} // namespace deeper
