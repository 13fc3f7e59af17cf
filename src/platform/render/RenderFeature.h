#pragma once

#include "platform/render/RenderPass.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace deeper {

class FieldVisitor;

// Something the pipeline's renderer configuration lists: created once when the
// pipeline sets it up, then asked every frame, for every camera, to queue passes.
class RenderFeature {
public:
    virtual ~RenderFeature() = default;
    virtual const char* typeName() const = 0;
    virtual void create() = 0;
    virtual void addRenderPasses(CameraRenderer& renderer, const RenderingData& data) = 0;
    // Configuration read from the pipeline file.
    virtual void visitFields(FieldVisitor&) {}

    // Feature types by the name pipeline files use.
    template <class T>
    static void registerType(std::string name) {
        add(std::move(name), [] { return std::make_shared<T>(); });
    }
    static std::shared_ptr<RenderFeature> createByName(std::string_view name);

private:
    static void add(std::string name, std::function<std::shared_ptr<RenderFeature>()> factory);
};

} // namespace deeper
