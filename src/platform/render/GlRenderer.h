#pragma once

#include "platform/render/GlTarget.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace deeper {

class Window;
class GlTextureCache;
class GlUiPass;
class GlScenePass;
class GlFullScreenPass;

// The OpenGL ES 3.0 renderer. Every frame is drawn into its own RGBA8 screen
// target (so screenshots read the same pixels the window shows); the 3D view
// goes to a camera target at the render scale, multisampled when asked, which
// is resolved, run through the render features' passes and the pipeline's own
// post-processing, and upscaled into the screen target. endFrame copies the
// screen target to the window.
class GlRenderer final : public Renderer {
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

private:
    Window& window_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlUiPass> ui_;
    GlTarget screen_;
    IVec2 screenSize_{0};
    int maxSamples_ = 0;
    bool frameOpen_ = false;
};

} // namespace deeper
