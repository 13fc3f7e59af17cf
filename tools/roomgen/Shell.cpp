/*
 * Gathers the visible parts of a mesh and, in a separate list, its collision boxes, then turns
 * both into JSON and node components. The shape calls append to these lists and the output methods
 * only read them, so add every shape first: later ones are absent from output already produced.
 */
#include "Shell.h"

#include <algorithm>

namespace roomgen {

// A slot is the material's index in materials_, and parts store that number, so entries must keep
// their order. The first material gets 0, a new second one 1, and asking for the first again
// returns 0.
int Shell::submesh(const std::string& material) {
    auto it = std::find(materials_.begin(), materials_.end(), material);
    if (it != materials_.end()) return static_cast<int>(it - materials_.begin());
    materials_.push_back(material);
    return static_cast<int>(materials_.size() - 1);
}

void Shell::box(V3 center, V3 size, const std::string& material, bool solid) {
    parts_.push_back(
        Json{{"shape", "box"}, {"size", toJson(size)}, {"center", toJson(center)}, {"submesh", submesh(material)}});
    if (solid) colliders_.push_back({center, size});
}

void Shell::sideBox(const Side& side, float lat0, float lat1, float dep0, float dep1, float y0, float y1,
                    const std::string& material, bool solid) {
    V3 center;
    V3 size;
    side.box(lat0, lat1, dep0, dep1, y0, y1, center, size);
    box(center, size, material, solid);
}

// Adds no collision box; where one is needed, collider() can supply it separately.
void Shell::turnedBox(V3 center, V3 size, V3 rotation, const std::string& material) {
    parts_.push_back(Json{{"shape", "box"},
                          {"size", toJson(size)},
                          {"center", toJson(center)},
                          {"rotation", toJson(rotation)},
                          {"submesh", submesh(material)}});
}

void Shell::cylinder(V3 center, float radius, float height, const std::string& material, V3 rotation, bool solid,
                     int segments) {
    Json part{{"shape", "cylinder"},  {"radius", tidy(radius)},   {"height", tidy(height)},
              {"segments", segments}, {"center", toJson(center)}, {"submesh", submesh(material)}};
    if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) part["rotation"] = toJson(rotation);
    parts_.push_back(part);
    // The collision shape is the box enclosing the upright cylinder: radius 0.5 and height 2 give
    // 1 by 2 by 1.
    if (solid) colliders_.push_back({center, {radius * 2.0f, height, radius * 2.0f}});
}

void Shell::collider(V3 center, V3 size) { colliders_.push_back({center, size}); }

Json Shell::meshJson() const { return Json{{"shape", "compound"}, {"parts", parts_}}; }

// The node refers to the collision boxes by path, so the output of boxesJson() belongs at
// boxesPath. Without boxes, no collider component is added.
void Shell::addMergedComponents(Node& node, const std::string& meshPath, const std::string& boxesPath) const {
    node.add("MeshRenderer", Json{{"mesh", meshPath}, {"materials", materials_}});
    if (!colliders_.empty()) node.add("CompoundCollider", Json{{"boxes", boxesPath}});
}

Json Shell::boxesJson() const {
    Json boxes = Json::array();
    for (const Box& b : colliders_) boxes.push_back(Json{{"center", toJson(b.center)}, {"size", toJson(b.size)}});
    return Json{{"boxes", boxes}};
}

// Writes each box into the node as its own BoxCollider, so no boxes file is involved.
void Shell::addComponents(Node& node, const std::string& meshPath) const {
    node.add("MeshRenderer", Json{{"mesh", meshPath}, {"materials", materials_}});
    for (const Box& b : colliders_)
        node.add("BoxCollider", Json{{"center", toJson(b.center)}, {"size", toJson(b.size)}});
}

} // namespace roomgen
