#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include <GLES3/gl3.h>
#include <memory>
#include <unordered_map>

namespace deeper {

class Texture;

// GPU copies of CPU textures, uploaded again when a texture's version changes
// and dropped once the texture itself is gone.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's GL name, uploaded if needed; null gives plain white.
    GLuint bind(const std::shared_ptr<Texture>& texture, int unit);
    GLuint white() const { return white_; }
    // Deletes the GL textures of CPU textures that no longer exist.
    void sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint name = 0;
        uint32_t version = 0;
    };
    void upload(const Texture& texture, Entry& entry);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

} // namespace deeper
