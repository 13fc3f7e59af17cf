/*
 * Builds triangle meshes out of tubes and blobs and turns them into JSON. Both kinds of part lay
 * out a grid of vertices, join neighbouring rows with two triangles per cell, and append to the
 * lists of one submesh. Indices count from the start of their own submesh until toJson() joins the
 * lists and shifts them. Normals aren't stored with the parts: toJson() derives them from the
 * winding of the triangles, so every part must wind its faces outwards.
 */
#include "Shape.h"

#include <cmath>

namespace monstergen {

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
// A vector too short to have a direction gives straight up, so the result has length 1 even for
// zero input and nothing is divided by zero.
V3 normalized(V3 a) {
    const float l = length(a);
    return l > 1e-8f ? a * (1.0f / l) : V3{0.0f, 1.0f, 0.0f};
}
// Three decimals: 0.0274 becomes 0.027. Normals and texture coordinates go through it as well as
// positions.
float rounded(float v) { return std::round(v * 1000.0f) / 1000.0f; }

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Returns the index within the submesh. Both lists grow together, so a first vertex in submesh 2
// also creates 0 and 1, empty, and toJson() still writes an entry for them; that keeps submesh
// numbers in step with materials. The submesh must not be negative.
uint32_t Shape::vertex(V3 p, float u, float v, int submesh) {
    if (vertices_.size() <= static_cast<size_t>(submesh)) {
        vertices_.resize(static_cast<size_t>(submesh) + 1);
        indices_.resize(static_cast<size_t>(submesh) + 1);
    }
    auto& list = vertices_[static_cast<size_t>(submesh)];
    list.push_back({{rounded(p.x), rounded(p.y), rounded(p.z)}, u, v});
    return static_cast<uint32_t>(list.size() - 1);
}

// The submesh must already have a vertex, since only vertex() makes its index list. The order of
// a, b and c decides which way the face looks.
void Shape::triangle(uint32_t a, uint32_t b, uint32_t c, int submesh) {
    auto& list = indices_[static_cast<size_t>(submesh)];
    list.insert(list.end(), {a, b, c});
}

void Shape::tube(const std::vector<SpinePoint>& spine, int segments, int submesh) {
    // One point has no direction, and the tips below read the second and the second-to-last point.
    if (spine.size() < 2) return;
    // A frame that turns smoothly along the spine: the side axis is kept as
    // square to the tangent as the last one was.
    V3 side{1.0f, 0.0f, 0.0f};
    std::vector<uint32_t> firstOfRing;
    float along = 0.0f;
    for (size_t i = 0; i < spine.size(); ++i) {
        // The tangent runs from the point before to the point after; the two ends, lacking a
        // neighbour, use themselves instead. Of three points, the middle one takes its direction
        // from the first to the third.
        const V3 prev = spine[i == 0 ? 0 : i - 1].at;
        const V3 next = spine[i + 1 < spine.size() ? i + 1 : i].at;
        const V3 t = normalized(next - prev);
        // Removes the part of the last side vector that lies along t. Carrying the vector on from
        // ring to ring keeps equal s values lined up, so the tube doesn't twist.
        side = normalized(side - t * dot(side, t));
        if (length(side) < 0.5f) side = normalized(cross(t, V3{0.0f, 0.0f, 1.0f}));
        // For a spine going up, side is +x and front is +z, so flat thins the ring from front to
        // back only.
        const V3 front = cross(side, t);
        // The distance travelled is the v coordinate, so a texture keeps its scale however
        // unevenly the points are spaced.
        if (i > 0) along += length(spine[i].at - spine[i - 1].at);
        // Noted before the ring is added. The submesh may not exist yet, and then the ring starts
        // at 0.
        firstOfRing.push_back(static_cast<uint32_t>(
            vertices_.size() > static_cast<size_t>(submesh) ? vertices_[static_cast<size_t>(submesh)].size() : 0));
        // The last vertex repeats the place of the first with u = 1 instead of 0; without it the
        // final strip would run the texture backwards. Twelve segments make 13 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const V3 offset =
                side * (std::cos(a) * spine[i].radius) + front * (std::sin(a) * spine[i].radius * spine[i].flat);
            vertex(spine[i].at + offset, static_cast<float>(s) / static_cast<float>(segments), along, submesh);
        }
    }
    const uint32_t ring = static_cast<uint32_t>(segments + 1);
    for (size_t i = 0; i + 1 < spine.size(); ++i) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b lie on this ring, c and d on the next. With 12 segments in an empty submesh
            // the first cell is 0, 1, 13, 14, giving triangles 0-13-1 and 1-13-14, both facing
            // out.
            const uint32_t a = firstOfRing[i] + s, b = a + 1, c = firstOfRing[i + 1] + s, d = c + 1;
            triangle(a, c, b, submesh);
            triangle(b, c, d, submesh);
        }
    }
    // Tips: the first and last rings close on the spine's ends.
    const uint32_t start = vertex(
        spine.front().at - normalized(spine[1].at - spine[0].at) * (spine.front().radius * 0.5f), 0.5f, 0.0f, submesh);
    // Each tip lies half the end radius beyond the spine: a last radius of 0.04 puts it 0.02
    // further on.
    const uint32_t end = vertex(spine.back().at + normalized(spine.back().at - spine[spine.size() - 2].at) *
                                                      (spine.back().radius * 0.5f),
                                0.5f, along, submesh);
    // The two fans run in opposite order because the caps face opposite ways. They reuse the
    // ring's vertices, so the shading flows from wall to tip.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        triangle(start, firstOfRing.front() + s, firstOfRing.front() + s + 1, submesh);
        triangle(end, firstOfRing.back() + s + 1, firstOfRing.back() + s, submesh);
    }
    (void)ring;
}

// segments and rings must be at least 1, as both are divided by. An empty bump leaves the surface
// as it is.
void Shape::blob(V3 centre, V3 radii, int segments, int rings, const std::function<float(V3)>& bump, int submesh) {
    const uint32_t first = static_cast<uint32_t>(
        vertices_.size() > static_cast<size_t>(submesh) ? vertices_[static_cast<size_t>(submesh)].size() : 0);
    // All vertices of the first row fall on the top pole, and those of the last on the bottom one,
    // each with its own u. Half the triangles next to a pole therefore have no area and add
    // nothing to the normals.
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // A unit direction, taken before the radii stretch it, so bump sees the same
            // directions whatever the blob's proportions. Angle 0 looks along +z.
            const V3 dir{std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a)};
            const float k = bump ? bump(dir) : 1.0f;
            vertex(centre + V3{dir.x * radii.x, dir.y * radii.y, dir.z * radii.z} * k,
                   static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rings), submesh);
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // With 10 segments a row has 11 vertices, so the first cell is 0, 1, 11, 12. Rows go
            // downwards, and this order faces outwards.
            const uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            triangle(a, c, b, submesh);
            triangle(b, c, d, submesh);
        }
    }
}

size_t Shape::triangleCount() const {
    size_t n = 0;
    for (const auto& list : indices_) n += list.size() / 3;
    return n;
}

nlohmann::json Shape::toJson() const {
    // Smooth normals: each vertex takes the area-weighted normals of its faces.
    nlohmann::json positions = nlohmann::json::array(), normals = nlohmann::json::array(),
                   uvs = nlohmann::json::array(), indices = nlohmann::json::array(),
                   submeshes = nlohmann::json::array();
    uint32_t base = 0;
    for (size_t m = 0; m < vertices_.size(); ++m) {
        const auto& verts = vertices_[m];
        const auto& tris = indices_[m];
        std::vector<V3> sum(verts.size());
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const V3 a = verts[tris[i]].p, b = verts[tris[i + 1]].p, c = verts[tris[i + 2]].p;
            // Left unnormalised on purpose: its length is twice the triangle's area, which is the
            // weighting. Only vertices shared by index are blended, so overlapping parts keep
            // their own shading where they meet.
            const V3 n = cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) sum[tris[i + k]] = sum[tris[i + k]] + n;
        }
        for (size_t i = 0; i < verts.size(); ++i) {
            const V3 n = normalized(sum[i]);
            positions.insert(positions.end(), {verts[i].p.x, verts[i].p.y, verts[i].p.z});
            normals.insert(normals.end(), {rounded(n.x), rounded(n.y), rounded(n.z)});
            uvs.insert(uvs.end(), {rounded(verts[i].u), rounded(verts[i].v)});
        }
        // Start and count of this submesh's run in the joined index list, so it must be pushed
        // before the indices are. After a first submesh of 360 indices the second starts at 360.
        submeshes.push_back({indices.size(), tris.size()});
        for (uint32_t index : tris) indices.push_back(base + index);
        // Moves the next submesh past these vertices: after 77 of them, its index 0 is written as
        // 77.
        base += static_cast<uint32_t>(verts.size());
    }
    return {{"shape", "triangles"}, {"positions", positions}, {"normals", normals},
            {"uvs", uvs},           {"indices", indices},     {"submeshes", submeshes}};
}

} // namespace monstergen
