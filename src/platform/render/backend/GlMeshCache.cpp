/*
 * Keeps GPU copies of CPU meshes, keyed by mesh address and tied to the mesh by a weak pointer, so
 * the cache does not keep one alive. bind finds or creates the entry, uploads when it has no
 * buffers or its version differs, and leaves the vertex array bound for the draw call. GL names
 * are freed by hand, in sweep and the destructor, so both need the context current, as bind does.
 */
#include "platform/render/backend/GlMeshCache.h"

#include "platform/render/Mesh.h"

#include <cstddef>
#include <utility>

namespace deeper {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

void GlMeshCache::release(Entry& entry) {
    if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
    if (entry.vbo) glDeleteBuffers(1, &entry.vbo);
    if (entry.ibo) glDeleteBuffers(1, &entry.ibo);
    entry.vao = entry.vbo = entry.ibo = 0;
}

void GlMeshCache::bind(const std::shared_ptr<Mesh>& mesh) {
    Entry& entry = entries_[mesh.get()];
    // An address can be reused after a mesh dies, so the key alone proves nothing: an owner that
    // does not lock to this mesh means the buffers held another one's data. A fresh entry takes
    // this path too, with nothing to delete.
    if (entry.owner.lock() != mesh) {
        release(entry);
        entry = Entry{mesh, 0, 0, 0, 0};
    }
    if (!entry.vao || entry.version != mesh->version()) upload(*mesh, entry);
    glBindVertexArray(entry.vao);
}

void GlMeshCache::upload(Mesh& mesh, Entry& entry) {
    if (!entry.vao) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ibo);
    }
    // Read, not written: a writer's access would make the mesh keep its arrays.
    const std::vector<MeshVertex>& vertices = std::as_const(mesh).vertices();
    const std::vector<uint32_t>& indices = std::as_const(mesh).indices();
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    entry.version = mesh.version();
    ++uploads_;
    // The buffers hold it now; a room shell builds its arrays again if asked.
    mesh.releaseArrays();
}

void GlMeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            // Entry has no destructor, so its GL names must be deleted before the erase forgets
            // them.
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace deeper
