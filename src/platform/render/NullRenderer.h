#pragma once

#include "platform/render/Renderer.h"

namespace deeper {

// Draws nothing: --headless runs and tests without pixels. It still runs the
// render features' passes for every camera (their commands are counted, not
// carried out), so the game's frame does the same work with or without a screen.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(IVec2 size = {1280, 720}) : size_(size) {}

    void beginFrame() override;
    void render(Scene& scene) override;
    void drawUi(const UiDrawList& list) override;
    void endFrame() override;
    Image readPixels() override;
    IVec2 size() const override { return size_; }
    void setSize(IVec2 size) { size_ = size; }

    int blitsExecuted() const { return blits_; }

private:
    IVec2 size_;
    int blits_ = 0;
};

} // namespace deeper
