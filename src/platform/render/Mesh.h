#pragma once

#include "platform/data/Asset.h"
#include "platform/render/Aabb.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace deeper {

struct MeshRecipe;

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

// Triangles on the CPU side, uploaded once by the renderer and shared by every
// renderer that names the same mesh. Triangles wind counter-clockwise about
// their outward normal. Submesh i is drawn with material i.
//
// A compound loaded from a file keeps only its parts until its vertices or
// indices are first read, and lets the arrays go again once the renderer has
// them: the level scene names every room shell of every biome, most of which a
// run never draws, and their arrays were the largest thing it held. Bounds and
// submeshes are known from the load on.
class Mesh final : public Asset {
public:
    struct Submesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    const std::vector<MeshVertex>& vertices() const;
    const std::vector<uint32_t>& indices() const;
    // For writers: call finish() once done. The mesh then keeps its arrays.
    std::vector<MeshVertex>& vertices();
    std::vector<uint32_t>& indices();
    std::vector<Submesh> submeshes;

    // Frees the arrays of a mesh that can build them again (a compound loaded
    // from a file, not edited since); does nothing to any other.
    void releaseArrays();
    // Whether the arrays are in memory.
    bool arraysInMemory() const { return arraysBuilt_; }

    const Aabb& bounds() const { return bounds_; }
    // Recomputes the bounds and, with no submeshes given, makes one of all indices.
    // Call after changing the arrays; it also marks the mesh for upload.
    void finish();
    uint32_t version() const { return version_; }

    // Procedural shapes (centred on the origin, y up); meters for uv, so textures
    // with repeat tile once per unit.
    static std::shared_ptr<Mesh> box(Vec3 size);
    static std::shared_ptr<Mesh> plane(Vec2 size); // faces +y
    static std::shared_ptr<Mesh> quad(Vec2 size);  // faces -z, towards a camera looking along +z
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 16);
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 16, int rings = 4);
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 16, int rings = 8);

    // Puts the shared unit shapes in the asset cache under "meshes/builtin/cube",
    // ".../plane" (10 × 10), ".../quad", ".../cylinder" (radius 0.5, height 2),
    // ".../capsule" (radius 0.5, height 2) and ".../sphere" (radius 0.5).
    static void registerBuiltins();

    // A shape described in a file: {"shape": "box", "size": [4, 3, 0.2]}, or
    // "plane" (size [x, z]), "quad" (size [x, y]), "cylinder" / "capsule"
    // (radius, height, segments), "sphere" (radius, segments, rings), or
    // "compound" with "parts": [{<one of those>, "center": [x,y,z],
    // "rotation": [Euler degrees], "submesh": n}, ...], part n drawn with material n.
    // "triangles" holds a content tool's mesh: "positions", "normals" and "uvs" as
    // flat number lists (3, 3, 2 a vertex; normals and uvs optional), "indices" in
    // threes and "submeshes" as [first index, index count] pairs (optional).
    static std::shared_ptr<Mesh> loadAsset(const std::filesystem::path& file);
    // A compound of the given parts, whose arrays wait until they are read.
    static std::shared_ptr<Mesh> fromRecipe(std::shared_ptr<const MeshRecipe> recipe);

private:
    void buildArrays() const;

    // Built from recipe_ when read while arraysBuilt_ is false.
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<uint32_t> indices_;
    mutable bool arraysBuilt_ = true;
    std::shared_ptr<const MeshRecipe> recipe_;
    Aabb bounds_;
    uint32_t version_ = 0;
};

} // namespace deeper
