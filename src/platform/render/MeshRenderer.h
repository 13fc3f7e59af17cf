#pragma once

#include "platform/core/Behaviour.h"
#include "platform/data/Assets.h"
#include "platform/render/Aabb.h"
#include "platform/render/LiveList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

namespace deeper {

class Scene;

// Draws a mesh with its materials (material i on submesh i) while enabled and
// active. The materials named in data are shared by every renderer that names
// them; material() and materials() give this renderer its own copies, named
// "<name> (Instance)", and from then on it draws with those.
class MeshRenderer final : public Behaviour {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;
    const char* typeName() const override { return "MeshRenderer"; }
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    AssetRef<Mesh> mesh;

    // This renderer's own copy of its first material (made on first use); null
    // when it has none.
    std::shared_ptr<Material> material();
    // Copies of every material, made on first use.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> sharedMaterial() const;
    const std::vector<AssetRef<Material>>& sharedMaterials() const { return sharedMaterials_; }
    // Replaces the materials (and drops this renderer's copies).
    void setSharedMaterial(std::shared_ptr<Material> material);
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // What the renderer draws with for slot i: the copy if made, else the shared one.
    std::shared_ptr<Material> drawMaterial(size_t slot) const;
    size_t materialCount() const { return sharedMaterials_.size(); }

    // The mesh's box in world space.
    Aabb bounds() const;

    static std::vector<MeshRenderer*> liveIn(const Scene& scene);
    static const std::vector<MeshRenderer*>& allLive() { return live_.items(); }

private:
    friend class LiveList<MeshRenderer>;
    void makeInstances();

    std::vector<AssetRef<Material>> sharedMaterials_;
    std::vector<std::shared_ptr<Material>> instances_;
    static inline LiveList<MeshRenderer> live_;
    int liveSlot_ = -1;
};

} // namespace deeper
