/*
 * Runs the camera image through a material and writes it back to the same target. create builds
 * the pass once; after that addRenderPasses hands it the current colour target and queues it, and
 * execute records and submits the two copies.
 */
#include "lighting/postProcessingFeature.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace deeper {

void postProcessingFeature::Settings::visitFields(FieldVisitor& v) { field(v, "material", material); }

void postProcessingFeature::visitFields(FieldVisitor& v) { field(v, "settings", settings); }

void postProcessingFeature::create() {
    // The pass keeps its own pointer to the material, so a later change to settings.material
    // reaches it only through another create.
    pass_ = std::make_unique<CustomRenderPass>(settings.material.shared());
    pass_->renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
}

void postProcessingFeature::addRenderPasses(CameraRenderer& renderer, const RenderingData&) {
    if (!pass_) return;
    pass_->Setup(renderer.cameraColorTarget());
    // The queue gets a plain pointer; the feature keeps ownership, so it must outlive the queued
    // pass.
    renderer.enqueuePass(pass_.get());
}

postProcessingFeature::CustomRenderPass::CustomRenderPass(std::shared_ptr<Material> effect)
    : material(std::move(effect)) {
    tempRenderTargetHandler.init("_TemporaryColorTexture");
}

void postProcessingFeature::CustomRenderPass::execute(RenderContext& context, const RenderingData& data) {
    if (!material) {
        // Without its material the effect would be a plain copy there and back:
        // skip the work, and say once why the image has no grain.
        static bool reported = false;
        if (!reported) Log::error("postProcessingFeature has no material; the effect is off");
        reported = true;
        return;
    }
    CommandBuffer* cmd = CommandBufferPool::get("postProcessingFeature");
    cmd->getTemporaryRT(tempRenderTargetHandler.id(), data.cameraTargetDescriptor);
    // The image goes through a temporary target because a shader cannot reliably read the target
    // it is writing to.
    cmd->blit(source, tempRenderTargetHandler.identifier(), material, 0);
    cmd->blit(tempRenderTargetHandler.identifier(), source);
    try {
        context.executeCommandBuffer(*cmd);
    } catch (...) {
        // The buffer goes back to the pool on the failing path too, before the exception travels
        // on.
        CommandBufferPool::release(cmd);
        throw;
    }
    CommandBufferPool::release(cmd);
}

void registerLightingRenderFeatures() { RenderFeature::registerType<postProcessingFeature>("postProcessingFeature"); }

} // namespace deeper
