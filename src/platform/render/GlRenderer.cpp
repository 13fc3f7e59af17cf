/*
 * Draws a frame into an offscreen screen target and copies that to the window at the end.
 * beginFrame clears the target, render draws the scene's cameras one after another into a scaled
 * scene image and post-processes it onto the screen target, drawUi draws on top at full size, and
 * endFrame presents. The camera passes come back in through executeCommandBuffer, which works on
 * the same scene image and on temporaries requested by id. frameOpen_ ties the calls together:
 * render, drawUi and endFrame open a frame themselves when none is open.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Errors.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/render/backend/GlFullScreenPass.h"
#include "platform/render/backend/GlMeshCache.h"
#include "platform/render/backend/GlScenePass.h"
#include "platform/render/backend/GlTarget.h"
#include "platform/render/backend/GlTextureCache.h"
#include "platform/render/backend/GlUiPass.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace deeper {

// Kept between frames and passed through ensure() before use, so a changed window size or render
// scale is picked up there.
struct GlRenderer::Targets {
    GlTarget screen;
    GlTarget multisampled;
    GlTarget cameraColor;
    GlTarget scratch;
    GlTarget glowA;
    GlTarget glowB;
};

GlRenderer::GlRenderer(Window& window)
    : window_(window), textures_(std::make_unique<GlTextureCache>()), meshes_(std::make_unique<GlMeshCache>()),
      ui_(std::make_unique<GlUiPass>()), scenePass_(std::make_unique<GlScenePass>()),
      fullScreen_(std::make_unique<GlFullScreenPass>()), targets_(std::make_unique<Targets>()) {
    // Needs a current GL context, as do the members built above.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

GlRenderer::~GlRenderer() = default;

int GlRenderer::meshUploads() const { return meshes_->uploads(); }

void GlRenderer::beginFrame() {
    stats_ = RenderStats{};
    // A window with no drawable area still gets a 1x1 target, which also keeps the aspect division
    // in render() away from zero.
    screenSize_ = glm::max(window_.drawableSize(), IVec2(1));
    stats_.screenSize = screenSize_;
    targets_->screen.ensure(screenSize_, 0, false);
    targets_->screen.bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    frameOpen_ = true;
}

void GlRenderer::render(Scene& scene) {
    if (!frameOpen_) beginFrame();
    const std::vector<Camera*> cameras = Camera::liveIn(scene);
    // Without cameras the screen target keeps the black from beginFrame, and the interface can
    // still be drawn over it.
    if (cameras.empty()) return;

    const RenderPipelineSettings& settings = *pipeline();
    // A 1920x1080 screen at scale 0.75 gives a 1440x810 scene image.
    const Vec2 scaled = glm::round(Vec2(screenSize_) * settings.renderScale());
    const IVec2 sceneSize = glm::max(IVec2(scaled), IVec2(1));
    int samples = std::min(settings.msaaSampleCount(), maxSamples_);
    // One sample is no multisampling, so 0 and 1 both take the direct path into cameraColor.
    if (samples < 2) samples = 0;
    stats_.sceneSize = sceneSize;
    stats_.samples = samples;

    targets_->cameraColor.ensure(sceneSize, 0, samples == 0);
    if (samples > 0) targets_->multisampled.ensure(sceneSize, samples, true);
    const GlTarget& drawTarget = samples > 0 ? targets_->multisampled : targets_->cameraColor;
    const RenderTargetDescriptor descriptor{sceneSize.x, sceneSize.y, samples};

    bool first = true;
    for (Camera* camera : cameras) {
        camera->setAspect(static_cast<float>(sceneSize.x) / static_cast<float>(sceneSize.y));
        drawTarget.bind();
        // The first camera clears whatever its flags say, because the target still holds the
        // previous frame.
        if (first || camera->clearFlags == Camera::ClearFlags::SolidColor) {
            const Color bg = camera->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            // glClear obeys the depth mask; if an earlier draw left depth writes off, the old
            // depth would survive the clear.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            if (samples > 0) {
                // The previous camera's passes changed the resolved image; draw
                // over that, not over the stale samples.
                fullScreen_->drawCopy(targets_->cameraColor.colorTexture());
            }
            if (camera->clearFlags == Camera::ClearFlags::DepthOnly) {
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        }
        // Debug lines go with the first camera only, so several cameras do not draw them
        // repeatedly.
        scenePass_->draw(scene, *camera, *meshes_, *textures_, stats_, first && DebugLines::enabled());
        // Resolved before the passes run, because they read and write cameraColor; without
        // multisampling the scene was drawn there directly.
        if (samples > 0) targets_->multisampled.blitTo(targets_->cameraColor, GL_NEAREST);
        // Each camera's passes must request their temporaries again. The targets themselves stay
        // in temporaries_ for reuse, but target() refuses an id that is not in this set.
        requested_.clear();
        // The passes are the game's code: a failing one costs its effect this
        // frame, never the frame.
        guarded("render passes",
                [&] { stats_.fullScreenPasses += settings.runCameraPasses(*camera, descriptor, *this); });
        first = false;
    }

    GLuint glow = 0;
    if (settings.glowStrength > 0.0f) glow = drawGlow(settings.glowThreshold);
    // The final pass covers the whole screen target, so drawUi has to come after render or the
    // interface would be painted over.
    targets_->screen.bind();
    fullScreen_->drawPipelinePost(targets_->cameraColor.colorTexture(), glow, settings.glowStrength,
                                  settings.finalGamma());
}

// Bright parts go into glowA, a horizontal blur takes them to glowB and a vertical one back to
// glowA, so no step reads the texture it writes. The returned texture belongs to glowA and holds
// until the next call. A 1440x810 scene gives 360x202 here, by integer division.
unsigned GlRenderer::drawGlow(float threshold) {
    // At a quarter of the view's size the blur is wide and cheap.
    const IVec2 size = glm::max(targets_->cameraColor.size() / 4, IVec2(1));
    targets_->glowA.ensure(size, 0, false);
    targets_->glowB.ensure(size, 0, false);
    targets_->glowA.bind();
    fullScreen_->drawBrightPass(targets_->cameraColor.colorTexture(), targets_->cameraColor.size(), threshold);
    const Vec2 texel = Vec2(1.0f) / Vec2(size);
    targets_->glowB.bind();
    fullScreen_->drawBlur(targets_->glowA.colorTexture(), {texel.x, 0.0f});
    targets_->glowA.bind();
    fullScreen_->drawBlur(targets_->glowB.colorTexture(), {0.0f, texel.y});
    return targets_->glowA.colorTexture();
}

GlTarget& GlRenderer::target(RenderTargetId id) {
    if (id.kind == RenderTargetId::Kind::CameraColor) return targets_->cameraColor;
    auto it = temporaries_.find(id.id);
    // A temporary left from an earlier camera or frame exists in the map but holds old pixels, so
    // existing is not enough: it must have been requested since the last clear.
    if (it == temporaries_.end() || !requested_.count(id.id)) {
        throw GameError("render target " + std::to_string(id.id) + " was used before it was requested");
    }
    return *it->second;
}

void GlRenderer::executeCommandBuffer(const CommandBuffer& buffer) {
    for (const CommandBuffer::Command& c : buffer.commands()) {
        if (c.type == CommandBuffer::Command::Type::GetTemporary) {
            auto& slot = temporaries_[c.temporaryId];
            if (!slot) slot = std::make_unique<GlTarget>();
            // A descriptor without a positive width and height means the size of the scene image.
            const IVec2 size = c.descriptor.width > 0 && c.descriptor.height > 0
                                   ? IVec2(c.descriptor.width, c.descriptor.height)
                                   : targets_->cameraColor.size();
            // Colour targets that passes read are always resolved.
            slot->ensure(size, 0, false);
            requested_.insert(c.temporaryId);
            continue;
        }
        GlTarget& source = target(c.source);
        GlTarget& destination = target(c.destination);
        GLuint sourceTexture = source.colorTexture();
        if (&source == &destination) {
            // Reading and writing one texture is undefined; go through a copy.
            targets_->scratch.ensure(source.size(), 0, false);
            targets_->scratch.bind();
            fullScreen_->drawCopy(sourceTexture);
            sourceTexture = targets_->scratch.colorTexture();
        }
        destination.bind();
        fullScreen_->drawMaterial(sourceTexture, destination.size(), c.material.get(), Time::time());
    }
}

void GlRenderer::drawUi(const UiDrawList& list) {
    if (!frameOpen_) beginFrame();
    // Bound again because the scene's passes may have left another target bound.
    targets_->screen.bind();
    stats_.uiDrawCalls += ui_->draw(list, screenSize_, *textures_);
}

void GlRenderer::endFrame() {
    if (!frameOpen_) beginFrame();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_->screen.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, so pixels are copied one to one and the screen target
    // stays intact for readPixels.
    glBlitFramebuffer(0, 0, screenSize_.x, screenSize_.y, 0, 0, screenSize_.x, screenSize_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.swap();
    DebugLines::clear();
    // One line per kind of GL error, not one per frame: a driver that refuses
    // something (a phone's limits) is visible in the log without flooding it.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (reportedErrors_.insert(error).second)
            Log::error("OpenGL ES error " + std::to_string(error) + " in a frame");
    }
    // Cache sweeps are spread out to every 120th frame, about two seconds at 60 frames per second.
    if (Time::frameCount() % 120 == 0) {
        textures_->sweep();
        meshes_->sweep();
    }
    frameOpen_ = false;
}

Image GlRenderer::readPixels() {
    // After endFrame the screen target still holds the frame just shown.
    if (!targets_->screen.valid()) beginFrame();
    Image image;
    // Uses the size from the last beginFrame, which matches the target even if the window was
    // resized since.
    image.width = screenSize_.x;
    image.height = screenSize_.y;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_->screen.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, and the image keeps that order.
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

} // namespace deeper
