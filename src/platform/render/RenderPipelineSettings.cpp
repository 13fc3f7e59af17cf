#include "platform/render/RenderPipelineSettings.h"

#include "platform/core/Errors.h"
#include "platform/data/JsonFieldReader.h"
#include "platform/render/RenderFeature.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace deeper {
namespace {

using nlohmann::json;

} // namespace

RenderPipelineSettings::RenderPipelineSettings() = default;
RenderPipelineSettings::~RenderPipelineSettings() = default;

void RenderPipelineSettings::setRenderScale(float scale) {
    if (!(scale == scale)) scale = 1.0f; // NaN
    renderScale_ = std::clamp(scale, 0.1f, 2.0f);
}

void RenderPipelineSettings::setMsaaSampleCount(int samples) {
    if (samples <= 1) {
        msaaSampleCount_ = 0;
    } else if (samples == 2) {
        msaaSampleCount_ = 2;
    } else if (samples <= 4) {
        msaaSampleCount_ = 4;
    } else {
        msaaSampleCount_ = 8;
    }
}

float RenderPipelineSettings::finalGamma() const { return std::clamp(brightness * playerBrightness, 0.25f, 4.0f); }

void RenderPipelineSettings::addFeature(std::shared_ptr<RenderFeature> feature) {
    if (!feature) return;
    feature->create();
    features_.push_back(std::move(feature));
}

int RenderPipelineSettings::runCameraPasses(Camera& camera, const RenderTargetDescriptor& target,
                                            RenderContext& context) const {
    if (features_.empty()) return 0;
    RenderingData data;
    data.camera = &camera;
    data.cameraTargetDescriptor = target;
    CameraRenderer renderer;
    for (const auto& feature : features_)
        feature->addRenderPasses(renderer, data);
    const std::vector<RenderPass*> passes = renderer.sortedPasses();
    // Buffers go back to the pool even when a pass fails.
    struct Pooled {
        CommandBuffer* buffer;
        explicit Pooled(const char* name) : buffer(CommandBufferPool::get(name)) {}
        ~Pooled() { CommandBufferPool::release(buffer); }
        Pooled(const Pooled&) = delete;
        Pooled& operator=(const Pooled&) = delete;
    };
    {
        Pooled setup("camera setup");
        for (RenderPass* pass : passes)
            pass->onCameraSetup(*setup.buffer, data);
        context.executeCommandBuffer(*setup.buffer);
    }
    for (RenderPass* pass : passes)
        pass->execute(context, data);
    {
        Pooled cleanup("camera cleanup");
        for (RenderPass* pass : passes)
            pass->onCameraCleanup(*cleanup.buffer);
        context.executeCommandBuffer(*cleanup.buffer);
    }
    return static_cast<int>(passes.size());
}

std::shared_ptr<RenderPipelineSettings> RenderPipelineSettings::loadAsset(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file);
    if (!in) throw DataError(where + ": cannot be read");
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw DataError(where + ": not a JSON object");

    auto settings = std::make_shared<RenderPipelineSettings>();
    if (auto it = root.find("renderScale"); it != root.end()) {
        if (!it->is_number()) throw DataError(where + ": renderScale is not a number");
        settings->setRenderScale(it->get<float>());
    }
    if (auto it = root.find("msaaSampleCount"); it != root.end()) {
        if (!it->is_number_integer()) throw DataError(where + ": msaaSampleCount is not a whole number");
        settings->setMsaaSampleCount(it->get<int>());
    }
    for (auto [key, target] : {std::pair{"glowStrength", &settings->glowStrength},
                               std::pair{"glowThreshold", &settings->glowThreshold},
                               std::pair{"brightness", &settings->brightness}}) {
        if (auto it = root.find(key); it != root.end()) {
            if (!it->is_number()) throw DataError(where + ": " + key + " is not a number");
            *target = std::clamp(it->get<float>(), 0.0f, 4.0f);
        }
    }
    if (auto it = root.find("rendererFeatures"); it != root.end()) {
        if (!it->is_array()) throw DataError(where + ": rendererFeatures is not a list");
        for (const json& entry : *it) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                throw DataError(where + ": every renderer feature needs a \"type\"");
            }
            const std::string type = entry["type"].get<std::string>();
            auto feature = RenderFeature::createByName(type);
            if (!feature) throw DataError(where + ": unknown renderer feature type \"" + type + "\"");
            if (auto fields = entry.find("fields"); fields != entry.end()) {
                if (!fields->is_object()) throw DataError(where + ": " + type + ".fields is not an object");
                // Features hold plain settings and asset paths; a pipeline has
                // no scene objects to refer to.
                std::vector<PendingRef> refs;
                JsonFieldReader reader(*fields, where + " " + type + ".fields", refs);
                feature->visitFields(reader);
                reader.finish();
                if (!refs.empty()) throw DataError(refs.front().where + ": a pipeline cannot refer to objects");
            }
            settings->addFeature(std::move(feature));
        }
    }
    return settings;
}

} // namespace deeper
