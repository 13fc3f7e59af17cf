#pragma once

#include "platform/data/Asset.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace deeper {

class Camera;
class RenderContext;
class RenderFeature;
struct RenderTargetDescriptor;

// The render pipeline's settings asset: the fraction of the screen resolution at
// which the 3D view is drawn, the multisample count, and the render features
// whose passes run on every camera (the game's full-screen effect is one).
class RenderPipelineSettings final : public Asset {
public:
    RenderPipelineSettings();
    ~RenderPipelineSettings() override;

    float renderScale() const { return renderScale_; }
    // Kept within 0.1..2 so a bad setting can never ask for an empty or huge target.
    void setRenderScale(float scale);
    // 0 or 1 draw without multisampling; 2 and 4 (up to 8) as asked, capped by the GPU.
    int msaaSampleCount() const { return msaaSampleCount_; }
    void setMsaaSampleCount(int samples);

    // The pipeline's own glow around bright things (bulbs, glowing items): how
    // strongly it is added (0 turns it off) and the brightness where it starts.
    float glowStrength = 1.0f;
    float glowThreshold = 0.5f;

    // The final pass lifts the darks by a gamma: the look's own value from the
    // pipeline file, times the player's brightness setting. 1 leaves the picture
    // as drawn; more opens the shadows while black stays black.
    float brightness = 1.0f;
    float playerBrightness = 1.0f;
    // The gamma the final pass uses, kept within 0.25..4.
    float finalGamma() const;

    const std::vector<std::shared_ptr<RenderFeature>>& rendererFeatures() const { return features_; }
    // Calls the feature's create() once, as the pipeline sets it up.
    void addFeature(std::shared_ptr<RenderFeature> feature);
    void clearFeatures() { features_.clear(); }

    // One camera's turn: every feature queues its passes, which then set up,
    // execute in event order and clean up through the context. Returns the
    // number of passes run.
    int runCameraPasses(Camera& camera, const RenderTargetDescriptor& target, RenderContext& context) const;

    // {"renderScale": 0.5, "msaaSampleCount": 4, "glowStrength": 1, "glowThreshold": 0.5,
    //  "rendererFeatures": [{"type": "<registered name>", "fields": {...}}]}
    static std::shared_ptr<RenderPipelineSettings> loadAsset(const std::filesystem::path& file);

private:
    float renderScale_ = 1.0f;
    int msaaSampleCount_ = 0;
    std::vector<std::shared_ptr<RenderFeature>> features_;
};

} // namespace deeper
