/*
 * Keeps a renderer's list of shared materials beside an optional list of private copies, and
 * decides which of the two a slot is drawn with. Asking for material() or materials() fills the
 * copies through makeInstances(), after which drawMaterial() prefers them; replacing the shared
 * list empties them again. Enabling and disabling move the object in and out of the static live_
 * list, which liveIn() filters by scene.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

namespace deeper {

// A renderer may be destroyed while still listed, and liveIn() would then read through a dangling
// pointer.
MeshRenderer::~MeshRenderer() { live_.remove(liveSlot_); }

void MeshRenderer::visitFields(FieldVisitor& v) {
    field(v, "mesh", mesh);
    field(v, "materials", sharedMaterials_);
}

void MeshRenderer::onEnable() { live_.add(this, liveSlot_); }
void MeshRenderer::onDisable() { live_.remove(liveSlot_); }

void MeshRenderer::makeInstances() {
    // Equal sizes mean the copies exist, or that there are no materials at all.
    if (instances_.size() == sharedMaterials_.size()) return;
    instances_.clear();
    for (const AssetRef<Material>& shared : sharedMaterials_) {
        // An empty slot still gets a null entry, so copy i stays matched to shared material i.
        instances_.push_back(shared ? shared->makeInstance() : nullptr);
    }
}

std::shared_ptr<Material> MeshRenderer::material() {
    makeInstances();
    return instances_.empty() ? nullptr : instances_.front();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    makeInstances();
    return instances_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front().shared();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    std::vector<std::shared_ptr<Material>> list;
    list.push_back(std::move(m));
    setSharedMaterials(std::move(list));
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    sharedMaterials_.clear();
    for (auto& m : list) {
        AssetRef<Material> ref;
        if (m) ref.setShared(m, m->path());
        sharedMaterials_.push_back(std::move(ref));
    }
    instances_.clear();
}

std::shared_ptr<Material> MeshRenderer::drawMaterial(size_t slot) const {
    if (slot < instances_.size() && instances_[slot]) return instances_[slot];
    return slot < sharedMaterials_.size() ? sharedMaterials_[slot].shared() : nullptr;
}

Aabb MeshRenderer::bounds() const {
    if (!mesh) return {transform().position(), Vec3(0.0f)};
    return mesh->bounds().transformed(transform().localToWorld());
}

std::vector<MeshRenderer*> MeshRenderer::liveIn(const Scene& scene) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : live_.items()) {
        if (&r->scene() == &scene) out.push_back(r);
    }
    return out;
}

} // namespace deeper
