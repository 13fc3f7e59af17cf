#pragma once

#include "platform/render/RenderPass.h"
#include "platform/render/Renderer.h"

#include <set>

namespace deeper {

// Draws nothing: --headless runs and tests without pixels. It still gives every
// live camera its aspect and runs the render features' passes once per camera,
// checking their commands (a blit from a temporary target that was never
// requested fails as it would on the GPU), so a headless frame does the game's
// work too.
class NullRenderer final : public Renderer, public RenderContext {
public:
    explicit NullRenderer(IVec2 size = {1280, 720}) : size_(size) {}

    void beginFrame() override;
    void render(Scene& scene) override;
    void drawUi(const UiDrawList& list) override;
    void endFrame() override;
    Image readPixels() override;
    IVec2 size() const override { return size_; }
    void setSize(IVec2 size) { size_ = size; }

    void executeCommandBuffer(const CommandBuffer& buffer) override;
    int blitsExecuted() const { return blits_; }

private:
    IVec2 size_;
    int blits_ = 0;
    std::set<int> requested_;
};

} // namespace deeper
