#pragma once

#include "platform/math/MathTypes.h"
#include "platform/render/Image.h"
#include "platform/render/RenderStats.h"

#include <filesystem>
#include <memory>

namespace deeper {

class Scene;
class RenderPipelineSettings;
struct UiDrawList;

// Draws frames. The application owns one: GlRenderer on a Window, or
// NullRenderer for --headless runs and tests that need no pixels.
//
// A frame, as the application wires it:
//     renderer.beginFrame();           // picks up the window size, clears
//     renderer.render(scene);          // every active Camera of the scene, in depth
//                                      // order, at the pipeline's render scale and
//                                      // sample count; the render features' passes
//                                      // (the game's full-screen effect); then the
//                                      // pipeline's own post-processing; debug lines
//     renderer.drawUi(ui);             // the interface at full resolution, last
//     renderer.endFrame();             // shows the frame (swaps the window)
// and, for --screenshot FILE, after drawUi (before or after endFrame):
//     renderer.writeScreenshot(FILE);  // or readPixels() for tests
class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual void beginFrame() = 0;
    virtual void render(Scene& scene) = 0;
    virtual void drawUi(const UiDrawList& list) = 0;
    virtual void endFrame() = 0;
    // The picture drawn so far this frame (after endFrame: the frame just
    // shown), at full resolution; row 0 is the bottom.
    virtual Image readPixels() = 0;
    // Screen size in pixels.
    virtual IVec2 size() const = 0;

    void writeScreenshot(const std::filesystem::path& file) { readPixels().writePng(file); }

    // The pipeline settings the frames use (render scale, samples, features).
    // The game changes them through the same shared asset.
    const std::shared_ptr<RenderPipelineSettings>& pipeline() const { return pipeline_; }
    void setPipeline(std::shared_ptr<RenderPipelineSettings> pipeline);

    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;

private:
    std::shared_ptr<RenderPipelineSettings> pipeline_;
};

} // namespace deeper
