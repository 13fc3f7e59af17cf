/*
 * Builds the tree of scene objects in memory and writes it out as JSON, leaving out whatever still
 * has its default value. Children and components are held by value in vectors, so a reference
 * returned by child or add is only good until the next call of the same method on the same node.
 */
#include "Node.h"

#include <cmath>

namespace roomgen {

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }

// 1.23456 becomes 1.235, while -0.0002 rounds to a negative zero, which compares equal to 0 and
// comes back as plain 0.
float tidy(float v) {
    const float r = std::round(v * 1000.0f) / 1000.0f;
    return r == 0.0f ? 0.0f : r; // no "-0"
}

Json toJson(V3 v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

Node& Node::child(std::string childName, V3 at, V3 turn) {
    Node n;
    n.name = std::move(childName);
    n.position = at;
    n.rotation = turn;
    children.push_back(std::move(n));
    return children.back();
}

Json& Node::add(const std::string& type, Json fields) {
    components.push_back(Json{{"type", type}, {"fields", std::move(fields)}});
    return components.back();
}

Json Node::toJson() const {
    Json out;
    out["name"] = name;
    if (!tag.empty()) out["tag"] = tag;
    if (!layer.empty()) out["layer"] = layer;
    if (!active) out["active"] = false;
    Json transform = Json::object();
    // The test uses unrounded values, so an offset of 0.0002 still writes a position, as three
    // zeros if the other axes are 0.
    if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
        transform["position"] = roomgen::toJson(position);
    if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f)
        transform["rotation"] = roomgen::toJson(rotation);
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) transform["scale"] = roomgen::toJson(scale);
    if (!transform.empty()) out["transform"] = transform;
    if (!components.empty()) out["components"] = components;
    if (!children.empty()) {
        Json list = Json::array();
        for (const Node& c : children) list.push_back(c.toJson());
        out["children"] = list;
    }
    return out;
}

Json refTo(const std::string& path) { return Json{{"ref", path}}; }

Json refsTo(const std::vector<std::string>& paths) {
    Json list = Json::array();
    for (const std::string& p : paths) list.push_back(refTo(p));
    return list;
}

} // namespace roomgen
