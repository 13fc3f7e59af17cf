#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace monstergen {

struct V3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, float s);
float dot(V3 a, V3 b);
V3 cross(V3 a, V3 b);
float length(V3 a);
V3 normalized(V3 a);

// One point of a limb's spine: where it passes, how thick it is there, and how
// much flatter it is front to back than side to side (1 = round).
struct SpinePoint {
    V3 at;
    float radius = 0.1f;
    float flat = 1.0f;
};

// Triangles with smooth normals, written as the game's "triangles" mesh file.
// Parts added one after another share one list; submesh n is drawn with material n.
class Shape {
public:
    // A tube along the spine, closed at both ends by a cone to a tip (rounded
    // ends come from a spine that thins to a small radius).
    void tube(const std::vector<SpinePoint>& spine, int segments, int submesh = 0);
    // A sphere of the given radii about centre, its surface pushed out or in by
    // bump(direction) (a factor, 1 = untouched).
    void blob(V3 centre, V3 radii, int segments, int rings, const std::function<float(V3)>& bump, int submesh = 0);

    nlohmann::json toJson() const;
    size_t triangleCount() const;

private:
    uint32_t vertex(V3 p, float u, float v, int submesh);
    void triangle(uint32_t a, uint32_t b, uint32_t c, int submesh);

    struct Vertex {
        V3 p;
        float u;
        float v;
    };
    std::vector<std::vector<Vertex>> vertices_;  // per submesh
    std::vector<std::vector<uint32_t>> indices_; // per submesh
};

// Millimetres keep the files small and every build byte-identical.
float rounded(float v);

} // namespace monstergen
