#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include <GLES3/gl3.h>
#include <memory>
#include <unordered_map>

namespace deeper {

class Mesh;

// Vertex and index buffers of CPU meshes: one upload per mesh (again when it
// changes), shared by every renderer that draws it; dropped once the mesh is gone.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Binds the mesh's vertex array, uploading it if needed.
    void bind(const std::shared_ptr<Mesh>& mesh);
    void sweep();
    size_t size() const { return entries_.size(); }
    int uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        uint32_t version = 0;
    };
    static void release(Entry& entry);
    void upload(Mesh& mesh, Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
    int uploads_ = 0;
};

} // namespace deeper
