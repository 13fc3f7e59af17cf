/*
 * Writes small mesh and material descriptions to disk, loads them through Mesh::loadAsset and
 * Material::loadAsset, and compares the results with sizes worked out by hand. The fixture
 * supplies the folder and the file writer, so a test can keep its JSON beside its expectations.
 * The compound tests cover placement and submesh ranges, then arrays that are built on reading and
 * released, then refusals. Only the material test also reads a real content file, which is why it
 * alone calls prepareContent.
 */
#include "ContentSupport.h"

#include "platform/core/Errors.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

namespace deeper {
namespace {

class MeshAndMaterialFiles : public ::testing::Test {
protected:
    // The folder is shared by the tests and not emptied between them, so each file name here
    // belongs to one test.
    void SetUp() override {
        dir_ = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "content" / "files";
        std::filesystem::create_directories(dir_);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto file = dir_ / name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the caller hands the path to a loader.
        std::ofstream(file) << text;
        return file;
    }
    std::filesystem::path dir_;
};

// A room shell is one compound mesh: parts moved and turned into place, grouped
// into one submesh per material in the order the materials are first used.
TEST_F(MeshAndMaterialFiles, CompoundPartsLandWhereTheySayInTheirOwnSubmesh) {
    const auto mesh = Mesh::loadAsset(write("shell.json", R"({"shape": "compound", "parts": [
        {"shape": "box", "size": [2, 1, 1], "center": [5, 0.5, 0], "submesh": 1},
        {"shape": "box", "size": [1, 1, 1], "center": [0, 0, 0]},
        {"shape": "cylinder", "radius": 0.5, "height": 4, "segments": 4, "center": [0, 3, 0],
         "rotation": [0, 0, 90], "submesh": 1}]})"));
    ASSERT_EQ(mesh->submeshes.size(), 2u);
    const auto box = Mesh::box({1, 1, 1});
    // The unit box is listed second but asks for no submesh and lands in submesh 0, so the index
    // ranges follow the submesh number, not the order of the parts.
    EXPECT_EQ(mesh->submeshes[0].indexCount, box->indices().size());
    EXPECT_EQ(mesh->submeshes[1].firstIndex, box->indices().size());
    // The turned cylinder lies along x: 4 long, reaching x = -2..2 at y = 3.
    EXPECT_NEAR(mesh->bounds().min().x, -2.0f, 1e-4f);
    // The wide box sets this edge: centre 5 plus half of its size 2.
    EXPECT_NEAR(mesh->bounds().max().x, 6.0f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().max().y, 3.5f, 1e-4f);
    // Submesh 1 is the last, so its range runs to the end of the indices. Its box starts at x = 4
    // and its cylinder at y = 2.5, while the unit box reaches only 0.5 on either axis and would
    // fail both tests.
    for (uint32_t i = mesh->submeshes[1].firstIndex; i < mesh->indices().size(); ++i) {
        const Vec3 p = mesh->vertices()[mesh->indices()[i]].position;
        EXPECT_TRUE(p.x >= 4.0f - 1e-4f || p.y >= 2.5f - 1e-4f) << "a vertex of submesh 1 belongs to submesh 0's box";
    }
}

// Exact comparison without a tolerance: a rebuild has to repeat the same floats. The sizes are
// compared first because std::equal walks b for the length of a.
bool sameVertices(const std::vector<MeshVertex>& a, const std::vector<MeshVertex>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const MeshVertex& x, const MeshVertex& y) {
               return x.position == y.position && x.normal == y.normal && x.uv == y.uv;
           });
}

// A loaded compound holds only its parts until its arrays are read, and can let
// them go again (the renderer does once they are uploaded); what it builds each
// time is what its bounds and submeshes were taken from.
TEST_F(MeshAndMaterialFiles, ACompoundBuildsItsArraysWhenReadAndCanLetThemGo) {
    const auto mesh = Mesh::loadAsset(write("later.json", R"({"shape": "compound", "parts": [
        {"shape": "sphere", "radius": 0.5, "center": [0, 4, 0], "submesh": 2},
        {"shape": "box", "size": [3, 1, 2], "rotation": [0, 45, 0]}]})"));
    // Reading goes through a const reference because the non-const vertices() counts as writing
    // and would make the arrays the mesh's own.
    const Mesh& reader = *mesh;
    EXPECT_FALSE(reader.arraysInMemory());
    const uint32_t version = reader.version();
    // The highest submesh asked for is 2, so there are three; number 1, which no part uses, stays
    // as an empty range to keep the numbering.
    ASSERT_EQ(reader.submeshes.size(), 3u);
    EXPECT_EQ(reader.submeshes[1].indexCount, 0u);
    // Copies, not references, since they must outlive releaseArrays below to be compared with the
    // rebuilt arrays.
    const std::vector<MeshVertex> vertices = reader.vertices();
    const std::vector<uint32_t> indices = reader.indices();
    EXPECT_TRUE(reader.arraysInMemory());
    EXPECT_EQ(reader.version(), version) << "reading the arrays is no change to upload again";
    Vec3 lo = vertices.front().position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Aabb built = Aabb::fromMinMax(lo, hi);
    EXPECT_EQ(built.center, reader.bounds().center);
    EXPECT_EQ(built.extents, reader.bounds().extents);
    EXPECT_EQ(indices.size(), reader.submeshes[2].firstIndex + reader.submeshes[2].indexCount);

    mesh->releaseArrays();
    EXPECT_FALSE(reader.arraysInMemory());
    // This read builds the arrays again after the release.
    EXPECT_EQ(reader.indices(), indices);
    EXPECT_TRUE(sameVertices(reader.vertices(), vertices));

    // Once written to, the arrays are the mesh's own and stay.
    mesh->vertices().front().uv = Vec2(0.5f);
    // A release now has to leave the arrays alone: rebuilding from the parts would lose the
    // changed uv.
    mesh->releaseArrays();
    EXPECT_TRUE(reader.arraysInMemory());
    EXPECT_EQ(reader.vertices().front().uv, Vec2(0.5f));
    // A mesh made directly by Mesh::box keeps its arrays through a release too.
    const auto box = Mesh::box(Vec3(1.0f));
    box->releaseArrays();
    EXPECT_TRUE(box->arraysInMemory());
}

TEST_F(MeshAndMaterialFiles, BadCompoundsNameTheFileAndThePart) {
    const struct {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"empty.json", R"({"shape": "compound", "parts": []})", "list of parts"},
        {"nested.json", R"({"shape": "compound", "parts": [{"shape": "compound", "parts": []}]})", "parts[0]"},
        {"submesh.json", R"({"shape": "compound", "parts": [{"shape": "box", "submesh": -1}]})", "submesh"},
        {"center.json", R"({"shape": "compound", "parts": [{"shape": "box", "center": [1, 2]}]})", "center"},
    };
    // ADD_FAILURE records the failure without leaving the loop, so the remaining cases still run.
    // An exception other than DataError is not caught here and fails the test.
    for (const auto& c : cases) {
        try {
            Mesh::loadAsset(write(c.name, c.text));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST_F(MeshAndMaterialFiles, TilingSurfacesRepeatTheirTextureAndScaleIt) {
    // Has to come before Assets::load, which finds the floor by its path within the content; the
    // files written here are loaded by full path.
    content::prepareContent();
    const auto floor = Assets::load<Material>("materials/offices/floor.json");
    ASSERT_TRUE(floor->mainTexture);
    EXPECT_TRUE(floor->mainTexture->repeat);
    // A scale is accepted without a texture, whereas asking for repeat with no texture named, as
    // below, is an error.
    const auto material =
        Material::loadAsset(write("wall.json", R"({"name": "wall", "mainTextureScale": [0.5, 0.25]})"));
    EXPECT_FLOAT_EQ(material->mainTextureScale.x, 0.5f);
    EXPECT_FLOAT_EQ(material->mainTextureScale.y, 0.25f);
    EXPECT_THROW(Material::loadAsset(write("norepeat.json", R"({"mainTextureRepeat": true})")), DataError);
    EXPECT_THROW(Material::loadAsset(write("badscale.json", R"({"mainTextureScale": [1]})")), DataError);
}

} // namespace
} // namespace deeper
