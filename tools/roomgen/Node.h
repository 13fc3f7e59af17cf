#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace roomgen {

using Json = nlohmann::ordered_json;

struct V3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, float k);
Json toJson(V3 v);
// Rounds to millimetres so the files stay readable and identical across builds.
float tidy(float v);

// One scene object of a prefab being written: the same shape as the data files.
struct Node {
    std::string name;
    std::string tag;   // empty: untagged
    std::string layer; // empty: Default
    bool active = true;
    V3 position;
    V3 rotation; // Euler degrees
    V3 scale{1.0f, 1.0f, 1.0f};
    std::vector<Json> components;
    std::vector<Node> children;

    Node& child(std::string childName, V3 at = {}, V3 turn = {});
    Json& add(const std::string& type, Json fields = Json::object());
    Json toJson() const;
};

// A reference field value: the object at a path from the prefab's root.
Json refTo(const std::string& path);
Json refsTo(const std::vector<std::string>& paths);

} // namespace roomgen
