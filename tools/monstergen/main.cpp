// The monsters' meshes, composed in code: every limb a mesh of its own with its
// origin at the joint it turns about, so the prefabs can swing them. Writes
// <asset folder>/meshes/monsters/*.json, the same bytes on every build.
#include "Shape.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

using namespace monstergen;

namespace {

float smooth(float a, float b, float t) { return a + (b - a) * (t * t * (3.0f - 2.0f * t)); }

// A spine through control points, each segment cut into `steps` pieces and its
// radius eased between them; ribs add a ridge every few centimetres.
std::vector<SpinePoint> spine(const std::vector<SpinePoint>& keys, int steps, float ribs = 0.0f, float ribFrom = 0.0f,
                              float ribTo = 0.0f) {
    std::vector<SpinePoint> out;
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            SpinePoint p;
            p.at = keys[k].at + (keys[k + 1].at - keys[k].at) * t;
            p.radius = smooth(keys[k].radius, keys[k + 1].radius, t);
            p.flat = smooth(keys[k].flat, keys[k + 1].flat, t);
            const float u = (static_cast<float>(k) + t) / static_cast<float>(keys.size() - 1);
            if (ribs > 0.0f && u > ribFrom && u < ribTo) p.radius *= 1.0f + ribs * std::pow(std::sin(u * 70.0f), 8.0f);
            out.push_back(p);
        }
    }
    out.push_back(keys.back());
    return out;
}

Shape torso() {
    Shape s;
    // From the hips up a hunched, starved trunk: narrow waist, ribs showing, bony
    // shoulders leaning forward, the neck craning out in front.
    s.tube(spine({{{0.0f, 0.0f, 0.0f}, 0.13f, 0.75f},
                  {{0.0f, 0.16f, 0.02f}, 0.095f, 0.8f},
                  {{0.0f, 0.34f, 0.05f}, 0.15f, 0.62f},
                  {{0.0f, 0.52f, 0.09f}, 0.19f, 0.55f},
                  {{0.0f, 0.66f, 0.14f}, 0.17f, 0.5f},
                  {{0.0f, 0.74f, 0.2f}, 0.07f, 0.9f},
                  {{0.0f, 0.82f, 0.27f}, 0.045f, 1.0f}},
                 6, 0.07f, 0.3f, 0.7f),
           18);
    // Collar bones out to the shoulder joints.
    for (float side : {-1.0f, 1.0f}) {
        s.tube(spine({{{0.0f, 0.64f, 0.15f}, 0.05f, 0.8f}, {{side * 0.2f, 0.62f, 0.13f}, 0.055f, 0.8f}}, 4), 10);
    }
    return s;
}

Shape head() {
    Shape s;
    // A long skull with a jaw hanging forward, a heavy brow and deep sockets.
    s.blob({0.0f, 0.09f, 0.05f}, {0.095f, 0.14f, 0.125f}, 24, 16, [](V3 d) {
        float k = 1.0f;
        k += 0.35f * std::max(0.0f, -d.y) * std::max(0.0f, d.z);                          // jaw
        k += 0.1f * std::exp(-std::pow((d.y - 0.3f) * 6.0f, 2.0f)) * std::max(0.0f, d.z); // brow
        for (float side : {-1.0f, 1.0f}) {
            const V3 socket = normalized(V3{side * 0.38f, 0.18f, 0.9f});
            k -= 0.16f * std::exp(-length(d - socket) * length(d - socket) * 60.0f);
        }
        return k;
    });
    return s;
}

Shape eye(V3 radii) {
    Shape s;
    s.blob({0.0f, 0.0f, 0.0f}, radii, 10, 6, nullptr);
    return s;
}

Shape upperArm() {
    Shape s;
    s.tube(spine({{{0.0f, 0.03f, 0.0f}, 0.05f, 1.0f},
                  {{0.0f, -0.2f, 0.0f}, 0.036f, 1.0f},
                  {{0.0f, -0.42f, 0.0f}, 0.048f, 0.9f},
                  {{0.0f, -0.47f, 0.0f}, 0.035f, 1.0f}},
                 5),
           12);
    return s;
}

Shape forearm() {
    Shape s;
    s.tube(spine({{{0.0f, 0.02f, 0.0f}, 0.04f, 1.0f},
                  {{0.0f, -0.26f, 0.01f}, 0.028f, 0.9f},
                  {{0.0f, -0.48f, 0.0f}, 0.03f, 0.7f},
                  {{0.0f, -0.55f, 0.0f}, 0.04f, 0.45f}},
                 5),
           12);
    // Three long fingers ending in hooked claws.
    for (int f = -1; f <= 1; ++f) {
        const float x = 0.022f * static_cast<float>(f);
        s.tube(spine({{{x, -0.55f, 0.0f}, 0.013f, 1.0f},
                      {{x * 1.4f, -0.67f, 0.015f}, 0.011f, 1.0f},
                      {{x * 1.6f, -0.78f, 0.04f}, 0.008f, 1.0f},
                      {{x * 1.6f, -0.83f, 0.07f}, 0.002f, 1.0f}},
                     3),
               6);
    }
    return s;
}

Shape thigh() {
    Shape s;
    s.tube(spine({{{0.0f, 0.04f, 0.0f}, 0.075f, 1.0f},
                  {{0.0f, -0.22f, 0.03f}, 0.05f, 1.0f},
                  {{0.0f, -0.46f, 0.0f}, 0.055f, 0.9f},
                  {{0.0f, -0.5f, 0.0f}, 0.04f, 1.0f}},
                 5),
           12);
    return s;
}

Shape shin() {
    Shape s;
    s.tube(spine({{{0.0f, 0.02f, 0.0f}, 0.045f, 1.0f},
                  {{0.0f, -0.24f, -0.03f}, 0.032f, 1.0f},
                  {{0.0f, -0.46f, -0.02f}, 0.03f, 1.0f}},
                 5),
           12);
    // A long, narrow foot with splayed toes.
    s.tube(spine({{{0.0f, -0.47f, -0.04f}, 0.035f, 0.6f}, {{0.0f, -0.5f, 0.1f}, 0.03f, 0.45f}}, 4), 10);
    for (int t = -1; t <= 1; ++t) {
        const float x = 0.018f * static_cast<float>(t);
        s.tube(spine({{{x, -0.5f, 0.1f}, 0.011f, 0.8f}, {{x * 1.8f, -0.51f, 0.19f}, 0.003f, 1.0f}}, 3), 6);
    }
    return s;
}

Shape spiderBody() {
    Shape s;
    // Front body: low and flat, with two fangs hanging under its face.
    s.blob({0.0f, 0.0f, 0.12f}, {0.19f, 0.11f, 0.22f}, 24, 14,
           [](V3 d) { return 1.0f + 0.05f * std::max(0.0f, d.y) * std::sin(d.x * 9.0f); });
    for (float side : {-1.0f, 1.0f}) {
        s.tube(spine({{{side * 0.05f, -0.03f, 0.3f}, 0.028f, 1.0f},
                      {{side * 0.055f, -0.11f, 0.34f}, 0.018f, 1.0f},
                      {{side * 0.035f, -0.17f, 0.32f}, 0.003f, 1.0f}},
                     3),
               8);
    }
    // The swollen abdomen behind, ridged and knobbed.
    s.blob({0.0f, 0.07f, -0.3f}, {0.26f, 0.2f, 0.33f}, 28, 18, [](V3 d) {
        return 1.0f + 0.035f * std::sin(d.x * 14.0f) * std::sin(d.z * 14.0f) +
               0.05f * std::pow(std::max(0.0f, d.y), 4.0f);
    });
    // The waist between them.
    s.tube(spine({{{0.0f, 0.02f, -0.05f}, 0.06f, 0.8f}, {{0.0f, 0.04f, -0.12f}, 0.07f, 0.8f}}, 3), 12);
    return s;
}

Shape spiderEyes() {
    Shape s;
    // Eight eyes in two rows across the front of the head.
    const V3 at[] = {{-0.035f, 0.095f, 0.3f}, {0.035f, 0.095f, 0.3f}, {-0.085f, 0.08f, 0.28f}, {0.085f, 0.08f, 0.28f},
                     {-0.05f, 0.115f, 0.26f}, {0.05f, 0.115f, 0.26f}, {-0.11f, 0.095f, 0.24f}, {0.11f, 0.095f, 0.24f}};
    for (size_t i = 0; i < 8; ++i) {
        const float r = i < 2 ? 0.026f : 0.017f;
        s.blob(at[i], {r, r, r * 0.8f}, 10, 6, nullptr);
    }
    return s;
}

// A leg reaching out along +x from its joint on the body: the femur rises to a
// high knee, the tibia drops to a point on the floor 0.53 below the joint.
Shape spiderFemur() {
    Shape s;
    s.tube(spine({{{0.0f, 0.0f, 0.0f}, 0.034f, 1.0f},
                  {{0.18f, 0.13f, 0.0f}, 0.028f, 1.0f},
                  {{0.34f, 0.18f, 0.0f}, 0.03f, 1.0f}},
                 5),
           10);
    return s;
}

Shape spiderTibia() {
    Shape s;
    s.tube(spine({{{0.0f, 0.0f, 0.0f}, 0.027f, 1.0f},
                  {{0.1f, -0.24f, 0.0f}, 0.021f, 1.0f},
                  {{0.16f, -0.56f, 0.0f}, 0.014f, 1.0f},
                  {{0.17f, -0.7f, 0.0f}, 0.002f, 1.0f}},
                 5),
           8);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: deeper_monstergen <asset folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "meshes" / "monsters";
    std::filesystem::create_directories(dir);
    const std::map<std::string, Shape> meshes{
        {"stalker_torso", torso()},
        {"stalker_head", head()},
        {"stalker_eye", eye({0.022f, 0.014f, 0.011f})},
        {"stalker_upper_arm", upperArm()},
        {"stalker_forearm", forearm()},
        {"stalker_thigh", thigh()},
        {"stalker_shin", shin()},
        {"spider_body", spiderBody()},
        {"spider_eyes", spiderEyes()},
        {"spider_femur", spiderFemur()},
        {"spider_tibia", spiderTibia()},
    };
    size_t triangles = 0;
    for (const auto& [name, shape] : meshes) {
        std::ofstream out(dir / (name + ".json"), std::ios::binary);
        out << shape.toJson().dump() << "\n";
        if (!out) {
            std::fprintf(stderr, "deeper_monstergen: cannot write %s\n", (dir / (name + ".json")).string().c_str());
            return 1;
        }
        triangles += shape.triangleCount();
    }
    std::printf("deeper_monstergen: %zu meshes, %zu triangles\n", meshes.size(), triangles);
    return 0;
}
