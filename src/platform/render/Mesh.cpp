/*
 * Builds triangle meshes from simple shapes, from triangle lists in JSON, and from compounds that
 * place many shapes in one mesh. The shape functions append through MeshBuilder and end in
 * finish(), which sets the bounds, checks the indices and fills in a default submesh. loadAsset
 * reads a file into a ShapeSpec, or into a MeshRecipe when it is a compound. A mesh made from a
 * recipe can drop its arrays in releaseArrays and gets them back from buildArrays at the next
 * read. Asking for writable arrays drops the recipe, since the arrays may then differ from it.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Errors.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

namespace deeper {
namespace {

using nlohmann::json;

// Appends to the arrays of a mesh that must outlive the builder, as only references are held.
// Indices count from the start of the mesh's vertex list, so several surfaces can go through one
// builder. Calling finish() afterwards is left to the caller.
class MeshBuilder {
public:
    // The builder writes the arrays, so the mesh keeps them as its own.
    explicit MeshBuilder(Mesh& mesh) : vertices_(mesh.vertices()), indices_(mesh.indices()) {}

    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        vertices_.push_back({p, n, uv});
        return static_cast<uint32_t>(vertices_.size() - 1);
    }
    // Keeps the counter-clockwise-about-the-normal rule whatever order the corners come in.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 pa = vertices_[a].position;
        // The cross product gives the side the corners wind about, and the summed vertex normals
        // give the side wanted. With normals along +z, the corners (0,0), (0,1), (1,0) give a
        // cross product along -z, so the last two are swapped.
        const Vec3 n = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
        const Vec3 expected = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
        // A triangle without area gives 0 here and is still added, so index counts depend only on
        // the segment and ring numbers.
        if (glm::dot(n, expected) < 0.0f) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    // The corners must go round the rim in order, either way; the two triangles share the diagonal
    // from a to c.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // u and v are half edges measured from the center. Their order picks the side the face looks
    // to, since the normal is u × v. Neither may be zero nor may they be parallel, or the normal
    // cannot be normalized.
    void face(Vec3 center, Vec3 u, Vec3 v, Vec2 uvSize) {
        const Vec3 n = glm::normalize(glm::cross(u, v));
        uint32_t a = vertex(center - u - v, n, {0.0f, 0.0f});
        uint32_t b = vertex(center + u - v, n, {uvSize.x, 0.0f});
        uint32_t c = vertex(center + u + v, n, {uvSize.x, uvSize.y});
        uint32_t d = vertex(center - u + v, n, {0.0f, uvSize.y});
        quad(a, b, c, d);
    }

private:
    std::vector<MeshVertex>& vertices_;
    std::vector<uint32_t>& indices_;
};

// A surface of revolution about y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal; // (outward, up)
    // Texture coordinate along the profile: 0 at the lowest point and 1 at the highest.
    float v;
};

// Makes one ring of vertices for each profile point and joins it to the ring before. Two points
// and 16 segments give 2 × 17 = 34 vertices and 32 triangles. Winding is settled in triangle(),
// from the normals, so the profile may run up or down.
void lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int segments) {
    std::vector<uint32_t> previous;
    for (const ProfilePoint& p : profile) {
        std::vector<uint32_t> ring;
        // The last vertex lies on the first but has u = 1 instead of 0. Sharing one vertex would
        // squeeze the whole texture backwards into the last strip.
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // Angle 0 points along +z and a quarter turn along +x.
            const Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
            const Vec3 n = glm::normalize(dir * p.normal.x + Vec3(0.0f, p.normal.y, 0.0f));
            ring.push_back(b.vertex(dir * p.radius + Vec3(0.0f, p.y, 0.0f), n,
                                    {static_cast<float>(s) / static_cast<float>(segments), p.v}));
        }
        // The first ring has nothing to join to yet.
        if (!previous.empty()) {
            for (int s = 0; s < segments; ++s) {
                b.quad(previous[static_cast<size_t>(s)], previous[static_cast<size_t>(s) + 1],
                       ring[static_cast<size_t>(s) + 1], ring[static_cast<size_t>(s)]);
            }
        }
        previous = std::move(ring);
    }
}

// A flat disc as a fan about its center, with `up` as 1 or -1 for the side it faces. It has its
// own rim vertices, because those of the wall carry sideways normals and sharing them would round
// off the shading of the edge.
void cap(MeshBuilder& b, float radius, float y, float up, int segments) {
    const Vec3 n{0.0f, up, 0.0f};
    uint32_t center = b.vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    std::vector<uint32_t> ring;
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        // Maps the disc onto the circle that just fits the texture, around (0.5, 0.5).
        ring.push_back(b.vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                                {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
    }
    for (int s = 0; s < segments; ++s)
        b.triangle(center, ring[static_cast<size_t>(s)], ring[static_cast<size_t>(s) + 1]);
}

// Quarter circles of a capsule's ends, from the equator to the pole.
void hemisphereProfile(std::vector<ProfilePoint>& out, float radius, float centerY, float side, int rings,
                       float totalHeight, float bottom) {
    for (int r = 0; r <= rings; ++r) {
        // The lower end (side -1) is stepped from pole to equator and the upper one from equator
        // to pole, so that both appended in turn make a single profile rising from bottom to top.
        int step = side > 0.0f ? r : rings - r;
        const float a = glm::half_pi<float>() * static_cast<float>(step) / static_cast<float>(rings);
        const float y = centerY + side * std::sin(a) * radius;
        // v follows the height over the whole capsule. With radius 0.5 and height 2, the lower
        // equator is at y = -0.5 and gets (-0.5 + 1) / 2 = 0.25.
        out.push_back({std::cos(a) * radius, y, {std::cos(a), side * std::sin(a)}, (y - bottom) / totalHeight});
    }
}

std::shared_ptr<Mesh> finished(std::shared_ptr<Mesh> mesh) {
    mesh->finish();
    return mesh;
}

// The minimum keeps the shapes solid and the divisions by the count away from zero; 256 bounds the
// size a mesh file can ask for.
int clampSegments(int segments, int minimum) { return std::clamp(segments, minimum, 256); }

} // namespace

// Reading may build the arrays first. The reference shows valid data only until releaseArrays()
// empties them.
const std::vector<MeshVertex>& Mesh::vertices() const {
    buildArrays();
    return vertices_;
}

const std::vector<uint32_t>& Mesh::indices() const {
    buildArrays();
    return indices_;
}

// The arrays are built before the recipe goes, since buildArrays() needs it. Without a recipe
// releaseArrays() does nothing, so edits made through the reference are not lost. Bounds and
// version stay as they were until finish() is called.
std::vector<MeshVertex>& Mesh::vertices() {
    buildArrays();
    recipe_ = nullptr;
    return vertices_;
}

std::vector<uint32_t>& Mesh::indices() {
    buildArrays();
    recipe_ = nullptr;
    return indices_;
}

void Mesh::releaseArrays() {
    // Without a recipe the arrays could not be built again, so they are kept.
    if (!recipe_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<MeshVertex>().swap(vertices_);
    std::vector<uint32_t>().swap(indices_);
    arraysBuilt_ = false;
}

// To be called after the arrays change. Bounds are worked out first, then a bad index raises
// GameError before the default submesh is added or the version moves.
void Mesh::finish() {
    buildArrays();
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away
        // from it.
        Vec3 lo = vertices_.front().position;
        Vec3 hi = lo;
        for (const MeshVertex& v : vertices_) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        bounds_ = Aabb::fromMinMax(lo, hi);
    }
    for (uint32_t i : indices_) {
        if (i >= vertices_.size()) throw GameError("mesh index " + std::to_string(i) + " is past its vertices");
    }
    // With no submesh given, one covers every index. A list that is already filled is not
    // recounted, so code that changes the number of indices must update it too.
    if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(indices_.size())});
    ++version_;
}

// Six separate faces, so each corner has three vertices with their own normals: 24 vertices and 36
// indices in all. The uvs are in units of size, so a face 3 wide spans three repeats of a
// repeating texture.
std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    const Vec3 h = size * 0.5f;
    b.face({h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {size.z, size.y});
    b.face({-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {size.z, size.y});
    b.face({0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {size.x, size.z});
    b.face({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {size.x, size.z});
    b.face({0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {size.x, size.y});
    b.face({0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {size.x, size.y});
    return finished(mesh);
}

// Faces +y. The first axis runs along z, so the texture's u follows z and v follows x, both in
// units of size.
std::shared_ptr<Mesh> Mesh::plane(Vec2 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder(*mesh).face({0, 0, 0}, {0, 0, size.y * 0.5f}, {size.x * 0.5f, 0, 0}, {size.y, size.x});
    return finished(mesh);
}

// Stands upright in the xy plane and faces -z, as y × x points that way. Its uvs go from 0 to 1
// whatever the size.
std::shared_ptr<Mesh> Mesh::quad(Vec2 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder(*mesh).face({0, 0, 0}, {0, size.y * 0.5f, 0}, {size.x * 0.5f, 0, 0}, {1.0f, 1.0f});
    // face() derives u/v from the axes; a quad wants u along x, so give it its own uv.
    mesh->vertices()[0].uv = {0, 0};
    // Corners 1 and 3 are the ones that change: face() gave the upper left (1, 0) and the lower
    // right (0, 1). The indices used here rely on the order in which face() adds its corners.
    mesh->vertices()[1].uv = {0, 1};
    mesh->vertices()[2].uv = {1, 1};
    mesh->vertices()[3].uv = {1, 0};
    return finished(mesh);
}

// Centered on the origin: a wall of two rings plus two caps. 16 segments give 34 wall vertices and
// 18 for each cap, 70 together.
std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = clampSegments(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    const float h = height * 0.5f;
    lathe(b, {{radius, -h, {1, 0}, 0.0f}, {radius, h, {1, 0}, 1.0f}}, segments);
    cap(b, radius, h, 1.0f, segments);
    cap(b, radius, -h, -1.0f, segments);
    return finished(mesh);
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
    segments = clampSegments(segments, 3);
    rings = clampSegments(rings, 1);
    // The height includes both round ends, so it cannot be less than two radii. Radius 1 with
    // height 1 becomes height 2, which is a sphere.
    height = std::max(height, radius * 2.0f);
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    const float half = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    hemisphereProfile(profile, radius, -half, -1.0f, rings, height, -height * 0.5f);
    // The straight wall needs no points of its own: lathe() makes it by joining the last ring of
    // the lower end to the first of the upper one.
    hemisphereProfile(profile, radius, half, 1.0f, rings, height, -height * 0.5f);
    lathe(b, profile, segments);
    return finished(mesh);
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = clampSegments(segments, 3);
    // Two rings are the least that leave a ring between the poles; with one, both ends would have
    // no radius and the sphere no volume.
    rings = clampSegments(rings, 2);
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder b(*mesh);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // Runs from the south pole to the north. With 8 rings, r = 4 gives angle 0, the equator,
        // at full radius and v = 0.5.
        const float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({std::cos(a) * radius,
                           std::sin(a) * radius,
                           {std::cos(a), std::sin(a)},
                           static_cast<float>(r) / static_cast<float>(rings)});
    }
    lathe(b, profile, segments);
    return finished(mesh);
}

// Puts the built-in shapes into Assets under fixed names. The cylinder and capsule are 2 tall, the
// plane is 10 by 10, and the others are 1 across.
void Mesh::registerBuiltins() {
    Assets::put<Mesh>("meshes/builtin/cube", box(Vec3(1.0f)));
    Assets::put<Mesh>("meshes/builtin/plane", plane(Vec2(10.0f)));
    Assets::put<Mesh>("meshes/builtin/quad", quad(Vec2(1.0f)));
    Assets::put<Mesh>("meshes/builtin/cylinder", cylinder(0.5f, 2.0f, 24));
    Assets::put<Mesh>("meshes/builtin/capsule", capsule(0.5f, 2.0f, 16, 4));
    Assets::put<Mesh>("meshes/builtin/sphere", sphere(0.5f, 24, 12));
}

namespace {

// A shape of a mesh file other than a compound, as read from it, so a compound
// can build its parts again whenever its arrays are wanted.
struct ShapeSpec {
    enum class Kind { Box, Plane, Quad, Cylinder, Capsule, Sphere, Triangles };
    Kind kind = Kind::Box;
    // Box uses three parts; plane and quad use the first two, which makeShape() cuts out.
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int segments = 16;
    // Read for spheres only; a capsule is made without passing its rings.
    int rings = 8;
    // Kind::Triangles: the content tool's triangles, read whole.
    std::shared_ptr<Mesh> triangles;
};

// One part of a compound: its shape, moved and turned into place, drawn with
// material `submesh`.
struct CompoundPart {
    ShapeSpec shape;
    Quat turn;
    Vec3 center{0.0f};
    size_t submesh = 0;
};

} // namespace

// Stands outside the unnamed namespace because members of Mesh name it. It is held as const once
// read, so each rebuild gives the same arrays.
struct MeshRecipe {
    std::vector<CompoundPart> parts;
};

namespace {

// Declared ahead because readCompound() reads its parts with it.
ShapeSpec readShape(const json& root, const std::string& where);

std::shared_ptr<Mesh> makeShape(const ShapeSpec& spec) {
    switch (spec.kind) {
    case ShapeSpec::Kind::Box:
        return Mesh::box(spec.size);
    case ShapeSpec::Kind::Plane:
        return Mesh::plane(Vec2(spec.size));
    case ShapeSpec::Kind::Quad:
        return Mesh::quad(Vec2(spec.size));
    case ShapeSpec::Kind::Cylinder:
        return Mesh::cylinder(spec.radius, spec.height, spec.segments);
    case ShapeSpec::Kind::Capsule:
        return Mesh::capsule(spec.radius, spec.height, spec.segments);
    case ShapeSpec::Kind::Sphere:
        return Mesh::sphere(spec.radius, spec.segments, spec.rings);
    case ShapeSpec::Kind::Triangles:
        // Hands out the stored mesh itself, not a copy; buildCompound() copies from it and leaves
        // it unchanged.
        return spec.triangles;
    }
    return spec.triangles;
}

// Only a missing key gives the fallback; a value of the wrong form, null included, raises
// DataError.
Vec3 vectorOr(const json& root, const char* key, Vec3 fallback, const std::string& where) {
    auto it = root.find(key);
    if (it == root.end()) return fallback;
    if (!it->is_array() || it->size() != 3) throw DataError(where + ": " + key + " needs 3 numbers");
    Vec3 v;
    for (size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) throw DataError(where + ": " + key + " needs 3 numbers");
        v[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    return v;
}

std::shared_ptr<const MeshRecipe> readCompound(const json& root, const std::string& where) {
    auto parts = root.find("parts");
    if (parts == root.end() || !parts->is_array() || parts->empty())
        throw DataError(where + ": a compound needs a list of parts");
    auto recipe = std::make_shared<MeshRecipe>();
    recipe->parts.reserve(parts->size());
    for (size_t i = 0; i < parts->size(); ++i) {
        const json& part = (*parts)[i];
        const std::string partWhere = where + ": parts[" + std::to_string(i) + "]";
        if (!part.is_object()) throw DataError(partWhere + " is not an object");
        CompoundPart read;
        if (auto it = part.find("submesh"); it != part.end()) {
            // buildCompound() makes a bucket for every number up to the highest one used, so the
            // limit keeps that to 64.
            if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 63)
                throw DataError(partWhere + ": submesh must be 0..63");
            read.submesh = static_cast<size_t>(it->get<int>());
        }
        // A part cannot itself be a compound: readShape() does not know that shape and refuses it.
        read.shape = readShape(part, partWhere);
        read.turn = eulerDegrees(vectorOr(part, "rotation", Vec3(0.0f), partWhere));
        read.center = vectorOr(part, "center", Vec3(0.0f), partWhere);
        recipe->parts.push_back(std::move(read));
    }
    return recipe;
}

// Many shapes in one mesh, each moved and turned into place, grouped into
// submeshes so that one renderer draws a whole room shell with a few materials.
void buildCompound(const MeshRecipe& recipe, std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices,
                   std::vector<Mesh::Submesh>& submeshes) {
    // Gathers the parts of one submesh, which may be scattered through the list, so that their
    // indices end up in one unbroken run.
    struct Bucket {
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
    };
    std::vector<Bucket> buckets;
    for (const CompoundPart& part : recipe.parts) {
        const std::shared_ptr<Mesh> shape = makeShape(part.shape);
        // A number that no part uses still gets an empty bucket. Parts on 0 and 2 give three
        // submeshes, the middle one with no indices, so submesh numbers keep matching material
        // slots.
        if (buckets.size() <= part.submesh) buckets.resize(part.submesh + 1);
        Bucket& bucket = buckets[part.submesh];
        const auto base = static_cast<uint32_t>(bucket.vertices.size());
        // Turned about the part's own origin first, then moved; normals are directions and are
        // only turned.
        for (const MeshVertex& v : shape->vertices())
            bucket.vertices.push_back({part.turn * v.position + part.center, part.turn * v.normal, v.uv});
        for (uint32_t index : shape->indices()) bucket.indices.push_back(base + index);
    }
    // Sized once: the rooms' meshes are the largest the game keeps, and a list
    // grown by doubling would hold up to twice what it needs.
    size_t vertexCount = 0;
    size_t indexCount = 0;
    for (const Bucket& bucket : buckets) {
        vertexCount += bucket.vertices.size();
        indexCount += bucket.indices.size();
    }
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
    submeshes.clear();
    for (const Bucket& bucket : buckets) {
        // Indices were relative to their bucket and are now shifted to the joined list. After a
        // first bucket holding one box, the second starts at vertex 24 and index 36, so its index
        // 0 becomes 24.
        const auto base = static_cast<uint32_t>(vertices.size());
        const auto first = static_cast<uint32_t>(indices.size());
        vertices.insert(vertices.end(), bucket.vertices.begin(), bucket.vertices.end());
        for (uint32_t index : bucket.indices) indices.push_back(base + index);
        submeshes.push_back({first, static_cast<uint32_t>(bucket.indices.size())});
    }
}

// Triangles written out by a content tool: flat lists of positions, normals and
// uvs (3, 3 and 2 numbers a vertex), indices in threes, and optional submeshes as
// [first index, index count] pairs.
std::shared_ptr<Mesh> triangles(const json& root, const std::string& where) {
    // Reads one flat list. A missing optional list comes back empty, which the code below takes as
    // not given.
    auto numbers = [&](const char* key, size_t per, bool required) {
        std::vector<float> out;
        auto it = root.find(key);
        if (it == root.end()) {
            if (required) throw DataError(where + ": " + key + " is missing");
            return out;
        }
        if (!it->is_array() || it->size() % per != 0)
            throw DataError(where + ": " + key + " needs " + std::to_string(per) + " numbers a vertex");
        out.reserve(it->size());
        for (const json& n : *it) {
            if (!n.is_number()) throw DataError(where + ": " + key + " holds something that is not a number");
            const float v = n.get<float>();
            // Catches numbers that fit JSON but not a float, such as 1e39, before they reach the
            // bounds.
            if (!std::isfinite(v)) throw DataError(where + ": " + key + " holds a number that is not finite");
            out.push_back(v);
        }
        return out;
    };
    const std::vector<float> positions = numbers("positions", 3, true);
    const std::vector<float> normals = numbers("normals", 3, false);
    const std::vector<float> uvs = numbers("uvs", 2, false);
    const size_t count = positions.size() / 3;
    if (!normals.empty() && normals.size() != positions.size())
        throw DataError(where + ": normals and positions differ in count");
    if (!uvs.empty() && uvs.size() / 2 != count) throw DataError(where + ": uvs and positions differ in count");

    auto mesh = std::make_shared<Mesh>();
    mesh->vertices().resize(count);
    for (size_t i = 0; i < count; ++i) {
        MeshVertex& v = mesh->vertices()[i];
        v.position = Vec3{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        if (!normals.empty()) v.normal = normalizedOrZero(Vec3{normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]});
        if (!uvs.empty()) v.uv = Vec2{uvs[2 * i], uvs[2 * i + 1]};
    }
    auto indices = root.find("indices");
    if (indices == root.end() || !indices->is_array() || indices->empty() || indices->size() % 3 != 0)
        throw DataError(where + ": indices need a multiple of three entries");
    mesh->indices().reserve(indices->size());
    for (const json& n : *indices) {
        // Negative numbers and fractions are refused as well. With an empty position list no index
        // can pass, so a mesh without vertices never gets through.
        if (!n.is_number_unsigned() || n.get<uint64_t>() >= count)
            throw DataError(where + ": an index is not a vertex of the mesh");
        mesh->indices().push_back(n.get<uint32_t>());
    }
    if (auto subs = root.find("submeshes"); subs != root.end()) {
        if (!subs->is_array()) throw DataError(where + ": submeshes is not a list");
        for (const json& s : *subs) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !s[1].is_number_unsigned())
                throw DataError(where + ": a submesh is [first index, index count]");
            const uint64_t first = s[0].get<uint64_t>(), n = s[1].get<uint64_t>();
            // With 36 indices, [30, 6] fits, while [30, 9] ends at 39 and is refused.
            if (first + n > mesh->indices().size() || n % 3 != 0)
                throw DataError(where + ": a submesh reaches past the indices");
            mesh->submeshes.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(n)});
        }
    }
    mesh->finish();
    return mesh;
}

ShapeSpec readShape(const json& root, const std::string& where) {
    auto number = [&](const char* key, float fallback) {
        auto it = root.find(key);
        if (it == root.end()) return fallback;
        if (!it->is_number()) throw DataError(where + ": " + key + " is not a number");
        float v = it->get<float>();
        // Written as a negated comparison so that a NaN fails too.
        if (!(v > 0.0f) || v > 10000.0f) throw DataError(where + ": " + key + " must be above 0 and sensible");
        return v;
    };
    auto count = [&](const char* key, int fallback) {
        // Fractions are cut off, so 16.9 counts as 16 and 0.5 as 0; the shape functions then clamp
        // the count to their range.
        return static_cast<int>(number(key, static_cast<float>(fallback)));
    };
    auto size = [&](int parts) {
        Vec3 s(1.0f);
        auto it = root.find("size");
        // Without a size every side is 1, so a plane from a file is 1 by 1, unlike the built-in
        // one.
        if (it == root.end()) return s;
        if (!it->is_array() || it->size() != static_cast<size_t>(parts)) {
            throw DataError(where + ": size needs " + std::to_string(parts) + " numbers");
        }
        for (int i = 0; i < parts; ++i) {
            const json& part = (*it)[static_cast<size_t>(i)];
            if (!part.is_number() || !(part.get<float>() > 0.0f))
                throw DataError(where + ": size parts must be above 0");
            s[i] = part.get<float>();
        }
        return s;
    };
    auto shape = root.find("shape");
    if (shape == root.end() || !shape->is_string()) throw DataError(where + ": shape is missing");
    const std::string kind = shape->get<std::string>();
    ShapeSpec spec;
    // Box is the default kind of a ShapeSpec, so only the size is set.
    if (kind == "box") {
        spec.size = size(3);
    } else if (kind == "plane" || kind == "quad") {
        spec.kind = kind == "plane" ? ShapeSpec::Kind::Plane : ShapeSpec::Kind::Quad;
        spec.size = size(2);
    } else if (kind == "cylinder" || kind == "capsule") {
        spec.kind = kind == "cylinder" ? ShapeSpec::Kind::Cylinder : ShapeSpec::Kind::Capsule;
        spec.radius = number("radius", 0.5f);
        spec.height = number("height", 2.0f);
        spec.segments = count("segments", 16);
    } else if (kind == "sphere") {
        spec.kind = ShapeSpec::Kind::Sphere;
        spec.radius = number("radius", 0.5f);
        spec.segments = count("segments", 16);
        spec.rings = count("rings", 8);
    } else if (kind == "triangles") {
        spec.kind = ShapeSpec::Kind::Triangles;
        spec.triangles = triangles(root, where);
    } else {
        throw DataError(where + ": unknown shape \"" + kind + "\"");
    }
    return spec;
}

} // namespace

std::shared_ptr<Mesh> Mesh::fromRecipe(std::shared_ptr<const MeshRecipe> recipe) {
    // Built once now for its bounds and submeshes (and to find a bad index while
    // the file is being loaded), then let go until something reads it.
    auto mesh = std::make_shared<Mesh>();
    buildCompound(*recipe, mesh->vertices_, mesh->indices_, mesh->submeshes);
    mesh->finish();
    // Set only after the build and before the release, because releaseArrays() does nothing
    // without a recipe. Bounds and submeshes stay in place when the arrays go.
    mesh->recipe_ = std::move(recipe);
    mesh->releaseArrays();
    return mesh;
}

// Runs the recipe again after a release. It is const but fills members, so two threads must not
// make the first read of a released mesh at the same time.
void Mesh::buildArrays() const {
    if (arraysBuilt_) return;
    // The rebuilt submeshes match those the mesh already has, so they are thrown away.
    std::vector<Submesh> same;
    buildCompound(*recipe_, vertices_, indices_, same);
    arraysBuilt_ = true;
}

std::shared_ptr<Mesh> Mesh::loadAsset(const std::filesystem::path& file) {
    const json root = JsonFile::readObject(file);
    const std::string where = file.string();
    // A missing shape also falls through to readShape(), which raises the error naming the file.
    if (auto shape = root.find("shape"); shape != root.end() && *shape == "compound")
        return fromRecipe(readCompound(root, where));
    return makeShape(readShape(root, where));
}

} // namespace deeper
