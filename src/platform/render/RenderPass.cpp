/*
 * Holds the bookkeeping behind render passes: a table of feature factories, ids for named
 * temporary targets, command recording, a pool of reusable command buffers and the ordering of a
 * camera's passes. Commands are only stored here, and take effect when a render context walks the
 * buffer. The table, the ids and the pool are function-local statics shared by the whole program,
 * with no locking around them.
 */
#include "platform/render/RenderPass.h"

#include "platform/render/Material.h"
#include "platform/render/RenderFeature.h"

#include <algorithm>
#include <map>

namespace deeper {
namespace {

// Built on first call, so registration works even during static initialisation. The transparent
// std::less<> lets createByName() search with a string_view without building a string.
std::map<std::string, std::function<std::shared_ptr<RenderFeature>()>, std::less<>>& featureTypes() {
    static std::map<std::string, std::function<std::shared_ptr<RenderFeature>()>, std::less<>> types;
    return types;
}

std::vector<std::unique_ptr<CommandBuffer>>& freeBuffers() {
    static std::vector<std::unique_ptr<CommandBuffer>> buffers;
    return buffers;
}

} // namespace

void RenderFeature::add(std::string name, std::function<std::shared_ptr<RenderFeature>()> factory) {
    // Registering a name again replaces its earlier factory.
    featureTypes()[std::move(name)] = std::move(factory);
}

std::shared_ptr<RenderFeature> RenderFeature::createByName(std::string_view name) {
    auto it = featureTypes().find(name);
    if (it == featureTypes().end()) return nullptr;
    return it->second();
}

int RenderTargetHandle::propertyToId(const std::string& name) {
    static std::map<std::string, int> ids;
    // The first name gets 1, the second 2; a known name inserts nothing and returns its old id. No
    // name gets 0, the id of a handle before init().
    auto [it, added] = ids.emplace(name, static_cast<int>(ids.size()) + 1);
    return it->second;
}

void RenderTargetHandle::init(const std::string& name) {
    name_ = name;
    id_ = propertyToId(name);
}

void CommandBuffer::getTemporaryRT(int id, const RenderTargetDescriptor& descriptor) {
    Command c;
    c.type = Command::Type::GetTemporary;
    c.temporaryId = id;
    c.descriptor = descriptor;
    commands_.push_back(std::move(c));
}

void CommandBuffer::blit(RenderTargetId source, RenderTargetId destination, std::shared_ptr<Material> material,
                         int shaderPass) {
    Command c;
    c.type = Command::Type::Blit;
    c.source = source;
    c.destination = destination;
    c.material = std::move(material);
    c.shaderPass = shaderPass;
    commands_.push_back(std::move(c));
}

CommandBuffer* CommandBufferPool::get(const std::string& name) {
    auto& pool = freeBuffers();
    CommandBuffer* buffer = nullptr;
    if (pool.empty()) {
        buffer = new CommandBuffer();
    } else {
        // Ownership passes to the caller until release(). The pointer must leave the unique_ptr
        // before pop_back(), which would otherwise delete the buffer.
        buffer = pool.back().release();
        pool.pop_back();
    }
    buffer->name = name;
    buffer->clear();
    return buffer;
}

void CommandBufferPool::release(CommandBuffer* buffer) {
    if (!buffer) return;
    buffer->clear();
    freeBuffers().emplace_back(buffer);
}

void CameraRenderer::enqueuePass(RenderPass* pass) {
    if (pass) passes_.push_back(pass);
}

std::vector<RenderPass*> CameraRenderer::sortedPasses() const {
    std::vector<RenderPass*> sorted = passes_;
    // Stability matters: passes queued as A at 1000, B at 550 and C at 550 run as B, C, A.
    std::stable_sort(sorted.begin(), sorted.end(), [](const RenderPass* a, const RenderPass* b) {
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });
    return sorted;
}

} // namespace deeper
