/*
 * Holds the pipeline settings for every renderer; construction and a null argument both install
 * default settings, so pipeline() is never null.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderPipelineSettings.h"

namespace deeper {

Renderer::Renderer() : pipeline_(std::make_shared<RenderPipelineSettings>()) {}

Renderer::~Renderer() = default;

void Renderer::setPipeline(std::shared_ptr<RenderPipelineSettings> pipeline) {
    pipeline_ = pipeline ? std::move(pipeline) : std::make_shared<RenderPipelineSettings>();
}

} // namespace deeper
