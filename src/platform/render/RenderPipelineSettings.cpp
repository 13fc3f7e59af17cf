/*
 * Keeps the pipeline's numbers within range, runs the render features' passes for one camera, and
 * builds the whole asset from a JSON file. Loading sends its values through the same setters and
 * addFeature that callers in code use, so the limits and the create() call hold for both. For a
 * camera, the features fill one queue, and its sorted passes then go through setup, execution and
 * cleanup as three full loops over the same list. All three stages work on one camera, and the
 * first two share one RenderingData.
 */
#include "platform/render/RenderPipelineSettings.h"

#include "platform/core/Errors.h"
#include "platform/data/JsonFieldReader.h"
#include "platform/data/JsonFile.h"
#include "platform/render/RenderFeature.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace deeper {
namespace {

using nlohmann::json;

} // namespace

RenderPipelineSettings::RenderPipelineSettings() = default;
RenderPipelineSettings::~RenderPipelineSettings() = default;

void RenderPipelineSettings::setRenderScale(float scale) {
    // NaN is the one value that differs from itself. std::clamp would hand it back unchanged,
    // since both of its comparisons are false.
    if (!(scale == scale)) scale = 1.0f; // NaN
    renderScale_ = std::clamp(scale, 0.1f, 2.0f);
}

void RenderPipelineSettings::setMsaaSampleCount(int samples) {
    // Rounds up to a count of 2, 4 or 8: 3 becomes 4, 5 becomes 8, and anything above 8 stays at
    // 8. One, zero and negative counts all store 0.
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

// Both factors are public fields that can be set without a check, so the limit is applied on each
// read: 1.5 times 2 gives 3, while a zero in either gives 0.25.
float RenderPipelineSettings::finalGamma() const { return std::clamp(brightness * playerBrightness, 0.25f, 4.0f); }

void RenderPipelineSettings::addFeature(std::shared_ptr<RenderFeature> feature) {
    if (!feature) return;
    // Runs before the feature is stored, so a create() that throws leaves the list as it was.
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
    // Features queue in the order they were added. The queue is local to this call, so nothing
    // carries over to the next camera.
    for (const auto& feature : features_) feature->addRenderPasses(renderer, data);
    // These are plain pointers used by all three loops below, so the passes must stay alive until
    // cleanup is done.
    const std::vector<RenderPass*> passes = renderer.sortedPasses();
    // Buffers go back to the pool even when a pass fails.
    struct Pooled {
        CommandBuffer* buffer;
        explicit Pooled(const char* name) : buffer(CommandBufferPool::get(name)) {}
        ~Pooled() { CommandBufferPool::release(buffer); }
        // A copy would release the same buffer to the pool twice.
        Pooled(const Pooled&) = delete;
        Pooled& operator=(const Pooled&) = delete;
    };
    {
        // Every pass records into this one buffer, which is executed before the first pass runs
        // and released at the end of the block.
        Pooled setup("camera setup");
        for (RenderPass* pass : passes) pass->onCameraSetup(*setup.buffer, data);
        context.executeCommandBuffer(*setup.buffer);
    }
    for (RenderPass* pass : passes) pass->execute(context, data);
    {
        Pooled cleanup("camera cleanup");
        for (RenderPass* pass : passes) pass->onCameraCleanup(*cleanup.buffer);
        context.executeCommandBuffer(*cleanup.buffer);
    }
    return static_cast<int>(passes.size());
}

// Throws DataError when the feature list is malformed or names an unknown type. The settings stay
// local until the end, so a failed load hands out no half-filled asset.
std::shared_ptr<RenderPipelineSettings> RenderPipelineSettings::loadAsset(const std::filesystem::path& file) {
    const std::string where = file.string();
    const json root = JsonFile::readObject(file);

    auto settings = std::make_shared<RenderPipelineSettings>();
    // The plain settings go through the data layer's reader, which names the file
    // and the field and refuses a key that names no setting.
    std::vector<PendingRef> noRefs;
    json plain = root;
    // The feature list is read separately below. Left in, it would be refused as a key that names
    // no setting.
    plain.erase("rendererFeatures");
    JsonFieldReader plainReader(plain, where, noRefs);
    // These two sit behind setters, so they are read into locals that start at the defaults and
    // are stored through the setters afterwards.
    float renderScale = settings->renderScale();
    int32_t msaaSampleCount = settings->msaaSampleCount();
    plainReader.visit("renderScale", renderScale);
    plainReader.visit("msaaSampleCount", msaaSampleCount);
    plainReader.visit("glowStrength", settings->glowStrength);
    plainReader.visit("glowThreshold", settings->glowThreshold);
    plainReader.visit("brightness", settings->brightness);
    plainReader.finish();
    if (plain.contains("renderScale")) settings->setRenderScale(renderScale);
    if (plain.contains("msaaSampleCount")) settings->setMsaaSampleCount(msaaSampleCount);
    // These are public fields without setters, so the limit is applied here: -1 becomes 0 and 9
    // becomes 4.
    for (float* value : {&settings->glowStrength, &settings->glowThreshold, &settings->brightness}) {
        *value = std::clamp(*value, 0.0f, 4.0f);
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
            // A feature without "fields" keeps the values it was created with.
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
            // Added only after its fields are read, so create() sees the loaded values.
            settings->addFeature(std::move(feature));
        }
    }
    return settings;
}

} // namespace deeper
