/*
 * Bakes the triangles of many renderers into one mesh per distinct material. combine() picks the
 * parts that can be merged, and append() copies each slot's submesh, moved into the root's space,
 * into the mesh groupFor() keeps for that material. Once all parts are through, each group becomes
 * a child object with its own renderer, and the source renderers are switched off.
 */
#include "platform/render/StaticBatch.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace deeper {
namespace {

struct Group {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
};

// Materials match by pointer, so two separate materials with equal values make two groups. The
// returned reference holds only until the next push_back.
Group& groupFor(std::vector<Group>& groups, const std::shared_ptr<Material>& material) {
    for (Group& g : groups) {
        if (g.material == material) return g;
    }
    groups.push_back({material, std::make_shared<Mesh>()});
    return groups.back();
}

// Appends one submesh of a part, moved into the root's space.
void append(Mesh& into, const Mesh& from, const Mesh::Submesh& sub, const Mat4& toRoot) {
    const glm::mat3 linear(toRoot);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    // A mirrored part would turn inside out once its transform is baked in.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const std::vector<MeshVertex>& fromVertices = from.vertices();
    const std::vector<uint32_t>& fromIndices = from.indices();
    std::vector<MeshVertex>& intoVertices = into.vertices();
    std::vector<uint32_t>& intoIndices = into.indices();
    const auto base = static_cast<uint32_t>(intoVertices.size());
    const uint32_t end = std::min<uint32_t>(sub.firstIndex + sub.indexCount, static_cast<uint32_t>(fromIndices.size()));
    // Only the vertices this submesh uses, renumbered in the order first met.
    std::vector<uint32_t> renumbered(fromVertices.size(), UINT32_MAX);
    // Takes whole triangles only; one or two leftover indices are dropped.
    for (uint32_t i = sub.firstIndex; i + 2 < end; i += 3) {
        uint32_t tri[3] = {fromIndices[i], fromIndices[i + 1], fromIndices[i + 2]};
        if (mirrored) std::swap(tri[1], tri[2]);
        for (uint32_t source : tri) {
            if (renumbered[source] == UINT32_MAX) {
                // Counted from base: with 100 vertices already there, the first one met gets 0 and
                // is indexed as 100 + 0.
                renumbered[source] = static_cast<uint32_t>(intoVertices.size()) - base;
                const MeshVertex& v = fromVertices[source];
                MeshVertex moved = v;
                moved.position = Vec3(toRoot * Vec4(v.position, 1.0f));
                const Vec3 n = normals * v.normal;
                moved.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : v.normal;
                intoVertices.push_back(moved);
            }
            intoIndices.push_back(base + renumbered[source]);
        }
    }
}

} // namespace

int StaticBatch::combine(SceneObject& root, const std::vector<MeshRenderer*>& parts) {
    const Mat4 worldToRoot = root.transform().worldToLocal();
    std::vector<Group> groups;
    std::vector<MeshRenderer*> merged;
    for (MeshRenderer* part : parts) {
        if (!part || !part->enabled() || !part->mesh) continue;
        const Mesh& mesh = *part->mesh;
        const size_t slots = part->materialCount();
        if (slots == 0 || mesh.submeshes.empty()) continue;
        bool mergeable = true;
        for (size_t slot = 0; slot < slots; ++slot) {
            // One unsuitable slot keeps the whole part out, since its renderer can only be
            // disabled as a whole.
            const std::shared_ptr<Material> m = part->drawMaterial(slot);
            if (!m || m != part->sharedMaterials()[slot].shared() || m->transparent) mergeable = false;
        }
        if (!mergeable) continue;
        const Mat4 toRoot = worldToRoot * part->transform().localToWorld();
        for (size_t slot = 0; slot < slots; ++slot) {
            // Extra materials reuse the last submesh: three slots on two submeshes take 0, 1, 1.
            const Mesh::Submesh& sub = mesh.submeshes[std::min(slot, mesh.submeshes.size() - 1)];
            append(*groupFor(groups, part->drawMaterial(slot)).mesh, mesh, sub, toRoot);
        }
        merged.push_back(part);
    }
    for (Group& g : groups) {
        // The merged mesh has no submeshes yet, so finish() makes one of all its indices, matching
        // the single material set below.
        g.mesh->finish();
        SceneObject& batch = root.scene().create("Static batch", &root);
        batch.layer = root.layer;
        auto& renderer = batch.addComponent<MeshRenderer>();
        renderer.mesh = AssetRef<Mesh>(g.mesh);
        renderer.setSharedMaterial(g.material);
    }
    for (MeshRenderer* part : merged) part->setEnabled(false);
    return static_cast<int>(groups.size());
}

} // namespace deeper
