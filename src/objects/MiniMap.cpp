#include "objects/MiniMap.h"

#include "level/mapGenerator.h"
#include "platform/core/Fields.h"
#include "platform/render/MeshRenderer.h"

namespace deeper {

void MiniMap::visitFields(FieldVisitor& v) {
    throwable::visitFields(v);
    field(v, "mat", mat);
    field(v, "mapPosDisp", mapPosDisp);
}

void MiniMap::start() {
    // The map is drawn by the mesh the marker lies on; a device without a separate
    // screen shows it on its own mesh.
    SceneObject* screen = mapPosDisp ? mapPosDisp->parent() : nullptr;
    rend = screen ? screen->getComponent<MeshRenderer>() : getComponent<MeshRenderer>();
    if (rend && mat) rend->setSharedMaterial(mat.shared());
}

Vec3 MiniMap::markerPosition(int cx, int cz, int n) {
    const float size = static_cast<float>(n);
    const float u = size / (size + 2.0f);
    const float e = 1.0f / (2.0f * (size + 2.0f));
    return {u * (e + static_cast<float>(cx) / size - 0.5f), u * (e + 0.5f - static_cast<float>(cz) / size), 0.0f};
}

bool MiniMap::updtFunc() {
    const int n = mapGen->mapSize;
    const float s = mapGen->cellSize;
    const Vec3 p = transform().position();
    // Truncation toward zero, as the generator files positions into cells.
    const int cx = static_cast<int>(p.x / s + 0.5f); // NOLINT(bugprone-incorrect-roundings): as above
    const int cz = static_cast<int>(p.z / s + 0.5f); // NOLINT(bugprone-incorrect-roundings): as above
    Transform& marker = mapPosDisp->transform();
    // The marker keeps the depth it was given in front of the map, or the two would fight for the same pixels.
    Vec3 at = markerPosition(cx, cz, n);
    at.z = marker.localPosition().z;
    marker.setLocalPosition(at);
    return false;
}

void MiniMap::setDefaultLocalOrientation() {
    // A half turn about (0, cos 22.5°, sin 22.5°), mirrored in depth.
    transform().setLocalRotation(Quat{0.0f, 0.0f, 0.92387956f, 0.38268343f});
    transform().setLocalScale(Vec3{1.0f, 1.0f, -1.0f});
}

} // namespace deeper
