/*
 * Maps each CPU texture's address to a GL texture and refreshes it on use. bind selects the unit,
 * finds or replaces the entry, and calls upload when the version differs; upload works on whatever
 * is bound to the active unit, so it must follow the binding. The weak owner keeps the cache from
 * prolonging a texture's life, and sweep later frees the entries whose owner has gone.
 */
#include "platform/render/backend/GlTextureCache.h"

#include "platform/render/Texture.h"

namespace deeper {

GlTextureCache::GlTextureCache() {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter needs mipmaps; with this single level the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.name);
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::bind(const std::shared_ptr<Texture>& texture, int unit) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return white_;
    }
    Entry& entry = entries_[texture.get()];
    // A dead texture at the same address is a different texture.
    if (entry.owner.lock() != texture) {
        if (entry.name) glDeleteTextures(1, &entry.name);
        // A new entry also lands here, since its empty owner locks to null. Version 0 means
        // nothing uploaded yet, so a texture's own version must differ from 0 to get its first
        // upload.
        entry = Entry{texture, 0, 0};
    }
    if (!entry.name) glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    if (entry.version != texture->version()) upload(*texture, entry);
    return entry.name;
}

void GlTextureCache::upload(const Texture& texture, Entry& entry) {
    // GL assumes rows padded to 4 bytes by default; a one-channel row 5 pixels wide would then be
    // read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.format() == Texture::Format::Alpha8) {
        // One channel read as white with that alpha, so shaders see the RGBA form.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
    }
    const bool point = texture.filter == Texture::Filter::Point;
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Mipmaps are built from level 0, so this follows the upload and is repeated with each new
    // version. Point filtering reads level 0 alone and skips it.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.version = texture.version();
}

void GlTextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            // erase returns the following iterator, which keeps the loop valid after a removal.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace deeper
