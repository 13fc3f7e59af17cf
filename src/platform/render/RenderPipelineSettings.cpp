#include "platform/render/RenderPipelineSettings.h"

#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderFeature.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace deeper {
namespace {

using nlohmann::json;

// Applies a feature's "fields" object. Features hold plain settings (numbers,
// flags, names, asset paths and records of those); references to scene objects
// make no sense in a pipeline file and are refused.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const json& fields, std::string where) : fields_(fields), where_(std::move(where)) {}

    void visit(const char* name, bool& value) override {
        if (const json* v = find(name, json::value_t::boolean)) value = v->get<bool>();
    }
    void visit(const char* name, int32_t& value) override {
        if (const json* v = findNumber(name)) value = v->get<int32_t>();
    }
    void visit(const char* name, float& value) override {
        if (const json* v = findNumber(name)) value = v->get<float>();
    }
    void visit(const char* name, std::string& value) override {
        if (const json* v = find(name, json::value_t::string)) value = v->get<std::string>();
    }
    void visit(const char* name, Vec2& value) override { readVector(name, &value[0], 2); }
    void visit(const char* name, Vec3& value) override { readVector(name, &value[0], 3); }
    void visit(const char* name, Vec4& value) override { readVector(name, &value[0], 4); }
    void visit(const char* name, Quat&) override { refuse(name); }
    void visitRef(const char* name, RefBase&, const RefType&) override { refuse(name); }
    void visitAsset(const char* name, AssetRefBase& asset) override {
        if (const json* v = find(name, json::value_t::string)) asset.load(v->get<std::string>());
    }
    void visitArray(const char* name, ArrayField&) override { refuse(name); }
    void visitRecord(const char* name, RecordField& record) override {
        if (const json* v = find(name, json::value_t::object)) {
            JsonFieldReader nested(*v, where_ + "." + name);
            record.visitFields(nested);
        }
    }

private:
    const json* find(const char* name, json::value_t type) {
        auto it = fields_.find(name);
        if (it == fields_.end()) return nullptr;
        if (it->type() != type) throw DataError(where_ + "." + name + ": wrong value type");
        return &*it;
    }
    const json* findNumber(const char* name) {
        auto it = fields_.find(name);
        if (it == fields_.end()) return nullptr;
        if (!it->is_number()) throw DataError(where_ + "." + name + ": wrong value type");
        return &*it;
    }
    void readVector(const char* name, float* out, size_t count) {
        const json* v = find(name, json::value_t::array);
        if (!v) return;
        if (v->size() != count) throw DataError(where_ + "." + name + ": wrong number of parts");
        for (size_t i = 0; i < count; ++i) {
            if (!(*v)[i].is_number()) throw DataError(where_ + "." + name + ": wrong value type");
            out[i] = (*v)[i].get<float>();
        }
    }
    void refuse(const char* name) {
        if (fields_.contains(name)) throw DataError(where_ + "." + name + ": not settable from a pipeline file");
    }

    const json& fields_;
    std::string where_;
};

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

void RenderPipelineSettings::addFeature(std::shared_ptr<RenderFeature> feature) {
    if (!feature) return;
    feature->create();
    features_.push_back(std::move(feature));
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
                JsonFieldReader reader(*fields, where + " " + type);
                feature->visitFields(reader);
            }
            settings->addFeature(std::move(feature));
        }
    }
    return settings;
}

} // namespace deeper
