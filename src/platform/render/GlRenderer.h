#pragma once

#include "platform/render/RenderPass.h"
#include "platform/render/Renderer.h"

#include <map>
#include <memory>
#include <set>

namespace deeper {

class Window;
class GlFullScreenPass;
class GlMeshCache;
class GlScenePass;
class GlTarget;
class GlTextureCache;
class GlUiPass;

// The OpenGL ES 3.0 renderer. Every frame is drawn into its own RGBA8 screen
// target, so screenshots read exactly what the window shows. The 3D view goes to
// a camera target at the render scale, multisampled when asked (resolved into
// an RGBA8 target, never blitted straight to the window, which GL ES refuses),
// then through the render features' passes and the pipeline's own
// post-processing (glow, dither), upscaled into the screen target. The interface is drawn on
// the screen target at full resolution. endFrame copies it to the window.
class GlRenderer final : public Renderer, public RenderContext {
public:
    // The window's context must be current. Raises GameError if a shader fails.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    void beginFrame() override;
    void render(Scene& scene) override;
    void drawUi(const UiDrawList& list) override;
    void endFrame() override;
    Image readPixels() override;
    IVec2 size() const override { return screenSize_; }

    // The GPU's limit on multisampling; the pipeline's count is capped by it.
    int maxSamples() const { return maxSamples_; }
    // Meshes uploaded so far (each shared mesh once).
    int meshUploads() const;

    // Carries out the render passes' commands on the camera being drawn.
    void executeCommandBuffer(const CommandBuffer& buffer) override;

private:
    GlTarget& target(RenderTargetId id);
    // Blurs the bright parts of the camera image; returns the glow texture.
    unsigned drawGlow(float threshold);

    Window& window_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlUiPass> ui_;
    std::unique_ptr<GlScenePass> scenePass_;
    std::unique_ptr<GlFullScreenPass> fullScreen_;
    // The fixed targets, kept out of this header so that it names no GL type.
    struct Targets;
    std::unique_ptr<Targets> targets_;
    std::map<int, std::unique_ptr<GlTarget>> temporaries_;
    std::set<int> requested_; // temporaries asked for by the current camera's passes
    std::set<unsigned> reportedErrors_;
    IVec2 screenSize_{0};
    int maxSamples_ = 0;
    bool frameOpen_ = false;
};

} // namespace deeper
