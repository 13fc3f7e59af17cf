#pragma once

#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFeature.h"

#include <memory>

namespace deeper {

class FieldVisitor;

// The game's one full-screen effect: every camera image goes once through the
// effect material (its shader decides the look: film grain and a vignette)
// just before the pipeline's own post-processing. The pipeline file lists it:
//   {"type": "postProcessingFeature",
//    "fields": {"settings": {"material": "materials/film_grain.json"}}}
class postProcessingFeature final : public RenderFeature {
public:
    struct Settings {
        AssetRef<Material> material;
        void visitFields(FieldVisitor& v);
    };

    class CustomRenderPass final : public RenderPass {
    public:
        explicit CustomRenderPass(std::shared_ptr<Material> effect);

        // Given each time the pass is queued: the camera's colour target.
        void Setup(RenderTargetId cameraColor) { source = cameraColor; }
        void execute(RenderContext& context, const RenderingData& data) override;

        std::shared_ptr<Material> material;
        RenderTargetId source;
        RenderTargetHandle tempRenderTargetHandler;
    };

    const char* typeName() const override { return "postProcessingFeature"; }
    void visitFields(FieldVisitor& v) override;
    void create() override;
    void addRenderPasses(CameraRenderer& renderer, const RenderingData& data) override;

    Settings settings;
    CustomRenderPass* pass() const { return pass_.get(); }

private:
    std::unique_ptr<CustomRenderPass> pass_;
};

// Makes the feature known to pipeline files by its name.
void registerLightingRenderFeatures();

} // namespace deeper
