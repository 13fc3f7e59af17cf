/*
 * Checks materials, meshes, lights, text, the camera and the pipeline settings through the values
 * they return, without drawing a frame. The RenderData tests write JSON files under the test
 * output folder, load them through Assets and look at the objects that come out, while the others
 * build their objects directly in code. Assets is shared by the whole process, so that fixture
 * empties it around each test, and a test that rewrites a file under the same path empties it
 * again before loading.
 */
#include "platform/render/RenderComponents.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/FieldCopy.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/TextMesh.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace deeper {
namespace {

TEST(MeshRendererMaterials, EachRendererGetsItsOwnNamedCopyAndTheSharedOneStaysUntouched) {
    Scene scene;
    auto bulb = std::make_shared<Material>("white light");
    auto& a = scene.create("A").addComponent<MeshRenderer>();
    auto& b = scene.create("B").addComponent<MeshRenderer>();
    a.setSharedMaterial(bulb);
    b.setSharedMaterial(bulb);
    // Has to come before the first call of material(), which makes the copy and switches drawing
    // over to it.
    EXPECT_EQ(a.drawMaterial(0), bulb) << "before anyone asks, the renderer draws the shared material";

    auto mine = a.material();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name, "white light (Instance)");
    EXPECT_EQ(a.material(), mine) << "one copy per renderer, made once";
    EXPECT_EQ(a.materials().front(), mine);
    EXPECT_EQ(a.drawMaterial(0), mine);
    mine->enableKeyword("_EMISSION");
    mine->setColor("_EmissionColor", Colors::red);
    EXPECT_FALSE(bulb->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(bulb->getColor("_EmissionColor"), Colors::black);
    // This is the first time b is asked for its material, so the call itself makes b's copy; the
    // next line relies on that.
    EXPECT_NE(b.material(), mine);
    EXPECT_EQ(b.drawMaterial(0), b.material());

    // A clone copies the configuration, never the copies.
    MeshRenderer clone;
    // By now a draws its own copy, so getting bulb from the clone shows that the visited fields
    // hold the shared list only.
    copyFields(a, clone);
    EXPECT_EQ(clone.drawMaterial(0), bulb);
}

TEST(MaterialProperties, UnsetColoursHaveTheirDefaultsAndKeywordsSwitch) {
    Material m("paint");
    EXPECT_EQ(m.color(), Colors::white);
    EXPECT_EQ(m.getColor("_EmissionColor"), Colors::black);
    m.enableKeyword("_EMISSION");
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    // A float that was never set comes back as the fallback the caller passes, not as a default of
    // the material's own.
    EXPECT_FLOAT_EQ(m.getFloat("_GrainStrength", 0.3f), 0.3f);
}

class RenderData : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "render" / "component_data";
        std::filesystem::create_directories(root_ / "materials");
        std::filesystem::create_directories(root_ / "prefabs");
        std::filesystem::create_directories(root_ / "meshes");
        // Emptied before the root changes, so that nothing loaded under another root can answer
        // for a path in this one.
        Assets::clear();
        Assets::setDataRoot(root_);
        // The prefab files name their components by type, so the types have to be registered
        // before a prefab is instantiated.
        registerRenderComponents();
    }
    void TearDown() override { Assets::clear(); }
    // The path is relative to root_ and its folder must be one that SetUp made. The stream is a
    // temporary, closed at the end of the statement, so the text is on disk before a load follows.
    void write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    std::filesystem::path root_;
};

TEST_F(RenderData, PrefabsConfigureRenderersLightsAndTextAndClonesJoinTheScene) {
    write("materials/white light.json", R"({"name": "white light", "color": [0.1, 0.1, 0.1, 1],
        "keywords": ["_EMISSION"], "colors": {"_EmissionColor": [1, 0.9, 0.7, 1]}})");
    write("meshes/shade.json", R"({"shape": "cylinder", "radius": 0.3, "height": 0.2, "segments": 10})");
    write("prefabs/lamp.json", R"({"name": "Lamp", "children": [
        {"name": "Bulb", "components": [{"type": "MeshRenderer", "fields": {
            "mesh": "meshes/builtin/sphere", "materials": ["materials/white light.json"]}}]},
        {"name": "Shade", "components": [{"type": "MeshRenderer", "fields": {"mesh": "meshes/shade.json"}}]},
        {"name": "Light", "transform": {"rotation": [90, 0, 0]}, "components": [{"type": "Light", "fields": {
            "type": 0, "range": 6, "spotAngle": 80, "innerSpotAngle": 50, "intensity": 10,
            "color": [1, 0.9, 0.8, 1]}}]},
        {"name": "Label", "components": [{"type": "TextMesh", "fields": {"text": "B-12", "anchor": 4}}]}]})");
    auto prefab = Assets::load<Prefab>("prefabs/lamp.json");
    Scene scene;
    // Loading the prefab puts no light into the scene; only the two Instantiate calls below do,
    // one light each.
    EXPECT_TRUE(Light::liveIn(scene).empty());
    SceneObject& lamp = Instantiate(*prefab, scene);
    SceneObject& second = Instantiate(*prefab, scene);

    ASSERT_EQ(Light::liveIn(scene).size(), 2u);
    const Light& light = *lamp.findChild("Light")->getComponent<Light>();
    EXPECT_FLOAT_EQ(light.range, 6.0f);
    EXPECT_FLOAT_EQ(light.spotAngle, 80.0f);
    EXPECT_FLOAT_EQ(light.innerSpotAngle, 50.0f);
    EXPECT_NEAR(light.transform().forward().y, -1.0f, 1e-5f) << "rotated 90 degrees about x, +z points down";

    auto* bulb = lamp.findChild("Bulb")->getComponent<MeshRenderer>();
    auto* otherBulb = second.findChild("Bulb")->getComponent<MeshRenderer>();
    EXPECT_EQ(bulb->mesh.get(), otherBulb->mesh.get()) << "the built-in mesh is shared";
    // materials() hands out the renderer's own copies just as material() does: the name already
    // carries the suffix though material() has not been called on this renderer yet.
    EXPECT_EQ(bulb->materials().front()->name, "white light (Instance)");
    EXPECT_TRUE(bulb->material()->isKeywordEnabled("_EMISSION"));
    EXPECT_NE(bulb->material(), otherBulb->material());
    // Two lamps with two renderers each, Bulb and Shade, make 4.
    EXPECT_EQ(MeshRenderer::liveIn(scene).size(), 4u);
    // Extents are half sizes, so the shade's extent along z is its radius of 0.3, not its width of
    // 0.6.
    EXPECT_NEAR(lamp.findChild("Shade")->getComponent<MeshRenderer>()->mesh->bounds().extents.z, 0.3f, 1e-4f);
    EXPECT_EQ(TextMesh::liveIn(scene).size(), 2u);

    // Only the root is switched off, yet its children leave the live lists too: lights go from 2
    // to 1 and renderers from 4 to 2.
    lamp.setActive(false);
    EXPECT_EQ(Light::liveIn(scene).size(), 1u) << "an inactive room's lamps stop lighting";
    EXPECT_EQ(MeshRenderer::liveIn(scene).size(), 2u);
}

TEST_F(RenderData, BadMaterialAndMeshFilesNameTheFile) {
    // Each pair is a file's text and a piece of the message it must cause. The missing texture has
    // to fail the material's own load, with both file names in the message.
    const std::pair<const char*, const char*> files[] = {
        {R"({"color": [1, 2]})", "colour"},
        {R"({"keywords": [3]})", "keywords"},
        {R"({"colors": {"_EmissionColor": "red"}})", "_EmissionColor"},
        {R"({"mainTexture": "textures/missing.png"})", "missing.png"},
        {R"({"shader": 4})", "shader"},
    };
    for (const auto& [text, fragment] : files) {
        write("materials/bad.json", text);
        // Every round reuses one path, so whatever Assets kept for it must go before the new text
        // is loaded.
        Assets::clear();
        try {
            Assets::load<Material>("materials/bad.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
    const std::pair<const char*, const char*> meshes[] = {
        {R"({"shape": "torus"})", "unknown shape"},
        {R"({"shape": "box", "size": [1, 0, 1]})", "above 0"},
        {R"({"shape": "cylinder", "radius": -1})", "radius"},
        {R"({"size": [1, 1, 1]})", "shape is missing"},
    };
    for (const auto& [text, fragment] : meshes) {
        write("meshes/bad.json", text);
        Assets::clear();
        try {
            Assets::load<Mesh>("meshes/bad.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(ProceduralMeshes, TrianglesFaceOutwardAndBoundsMatchTheSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    };
    // Sizes are full widths: radius 0.5 gives 1 across, and the capsule's height of 2 includes its
    // round ends. The plane lies flat in x and z, the quad stands in x and y, so each has one axis
    // of size 0.
    const Case cases[] = {
        {"box", Mesh::box({2.0f, 1.0f, 0.5f}), {2.0f, 1.0f, 0.5f}},
        {"plane", Mesh::plane({4.0f, 3.0f}), {4.0f, 0.0f, 3.0f}},
        {"quad", Mesh::quad({1.0f, 2.0f}), {1.0f, 2.0f, 0.0f}},
        {"cylinder", Mesh::cylinder(0.5f, 2.0f, 16), {1.0f, 2.0f, 1.0f}},
        {"capsule", Mesh::capsule(0.5f, 2.0f, 16, 4), {1.0f, 2.0f, 1.0f}},
        {"sphere", Mesh::sphere(0.5f, 16, 8), {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.indices().size() % 3, 0u);
        ASSERT_FALSE(m.indices().empty());
        int inward = 0;
        for (size_t i = 0; i < m.indices().size(); i += 3) {
            const MeshVertex& a = m.vertices()[m.indices()[i]];
            const MeshVertex& b = m.vertices()[m.indices()[i + 1]];
            const MeshVertex& d = m.vertices()[m.indices()[i + 2]];
            // The cross product points to the side from which the corners run counter-clockwise,
            // and its length is twice the triangle's area.
            const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle with almost no area has no usable direction; its dot product would be
            // about 0 and count as inward.
            if (glm::length(n) < 1e-7f) continue; // a pole's sliver
            // The three vertex normals are summed so that a smooth shape is judged by their common
            // direction rather than by one corner.
            if (glm::dot(n, a.normal + b.normal + d.normal) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
        // The tolerance leaves room for round shapes made of flat sides: a 16-sided ring of radius
        // 0.5 measures at least 2 x 0.5 x cos(11.25 degrees), about 0.981, across.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m.bounds().size()[axis], c.size[axis], 0.02f);
        EXPECT_NEAR(glm::length(m.bounds().center), 0.0f, 1e-5f);
    }
}

TEST(CameraView, FrustumTestSeesBoxesInFrontOnly) {
    Scene scene;
    auto& o = scene.create("Camera");
    o.transform().setPosition({0, 1, 0});
    Camera& cam = o.addComponent<Camera>();
    // The angle is vertical. At 5 ahead the view reaches 5 x tan(30 degrees), about 2.89, up and,
    // times 16/9, about 5.13 sideways, so the box spanning x from 4 to 6 below crosses the right
    // edge.
    cam.fieldOfView = 60;
    cam.farClipPlane = 50;
    cam.setAspect(16.0f / 9.0f);
    struct Case {
        Vec3 center;
        Vec3 extents;
        bool visible;
    };
    const Case cases[] = {
        {{0, 1, 5}, {0.5f, 0.5f, 0.5f}, true},     // straight ahead
        {{0, 1, -5}, {0.5f, 0.5f, 0.5f}, false},   // behind
        {{20, 1, 5}, {0.5f, 0.5f, 0.5f}, false},   // far to the right
        {{5, 1, 5}, {1.0f, 0.5f, 0.5f}, true},     // straddles the right edge
        {{0, 1, 60}, {0.5f, 0.5f, 0.5f}, false},   // beyond the far plane
        {{0, 1, -0.5f}, {2.0f, 2.0f, 2.0f}, true}, // around the camera
        {{0, 30, 5}, {0.5f, 0.5f, 0.5f}, false},   // far above
    };
    for (const Case& c : cases)
        EXPECT_EQ(cam.isVisible({c.center, c.extents}), c.visible)
            << c.center.x << "," << c.center.y << "," << c.center.z;

    // This overload takes two corners instead of a centre and half sizes; the two boxes are the
    // first two cases above, written that way.
    EXPECT_TRUE(cam.isVisible(Vec3(-0.5f, 0.5f, 4.5f), Vec3(0.5f, 1.5f, 5.5f))) << "a min/max box as physics gives it";
    EXPECT_FALSE(cam.isVisible(Vec3(-0.5f, 0.5f, -5.5f), Vec3(0.5f, 1.5f, -4.5f)));

    o.transform().setEulerAngles({0, 180, 0});
    EXPECT_TRUE(cam.isVisible({{0, 1, -5}, Vec3(0.5f)})) << "turned around";
    // The point is level with the camera and straight ahead, so it lands in the middle of the 1280
    // x 720 screen; z is its distance in front of the camera.
    const Vec3 p = cam.worldToScreenPoint({0, 1, -5}, {1280, 720});
    EXPECT_NEAR(p.x, 640.0f, 0.5f);
    EXPECT_NEAR(p.y, 360.0f, 0.5f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
}

TEST(LightFlicker, SteadyLampsStaySteadyAFlameDipsWithinItsAmountTheSameWayEachRun) {
    Scene scene;
    Light& lamp = scene.create("Lamp").addComponent<Light>();
    lamp.intensity = 3.0f;
    Light& flame = scene.create("Lighter").addComponent<Light>();
    flame.intensity = 2.0f;
    flame.flickerAmount = 0.3f;
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const float t = static_cast<float>(i) * 0.05f;
        EXPECT_FLOAT_EQ(lamp.currentIntensity(t), 3.0f);
        const float v = flame.currentIntensity(t);
        // Asking twice for the same time must give the same value, so the flicker may depend on
        // the time passed in but not on how often it was asked.
        EXPECT_EQ(v, flame.currentIntensity(t));
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The amount is the largest share taken away: 2 x (1 - 0.3) = 1.4 is the floor, and the set
    // intensity of 2 is the ceiling, never exceeded.
    EXPECT_GE(lowest, 2.0f * 0.7f - 1e-5f);
    EXPECT_LE(highest, 2.0f);
    EXPECT_GT(highest - lowest, 0.1f) << "it does flicker";
}

TEST(FontText, TheWorldAtlasHoldsCyrillicAndDrawsUnknownCharactersAsAQuestionMark) {
    const FontAtlas& font = FontAtlas::shared();
    EXPECT_GT(font.glyph(U'Ж').advance, 0.0f) << "Cyrillic is in the atlas";
    // Compares addresses: the fallback is the very same glyph entry, not one that merely looks
    // alike.
    EXPECT_EQ(&font.glyph(U'\x4E2D'), &font.glyph(U'?')) << "unknown characters draw as '?'";
}

TEST(PipelineSettings, RenderScaleAndSampleCountStayWithinWhatTheRendererCanDo) {
    RenderPipelineSettings p;
    // The scale is held between 0.1 and 2. NaN needs a case of its own, since every ordering
    // comparison with it is false and a plain clamp would let it through; it becomes 1.
    const std::pair<float, float> scales[] = {{0.5f, 0.5f}, {0.0f, 0.1f}, {-3.0f, 0.1f}, {9.0f, 2.0f}, {NAN, 1.0f}};
    for (auto [in, out] : scales) {
        p.setRenderScale(in);
        EXPECT_FLOAT_EQ(p.renderScale(), out) << in;
    }
    // Counts of 1 and below turn into 0, 3 goes up to 4, and anything as large as 16 is held at 8.
    const std::pair<int, int> samples[] = {{0, 0}, {1, 0}, {2, 2}, {3, 4}, {4, 4}, {16, 8}, {-2, 0}};
    for (auto [in, out] : samples) {
        p.setMsaaSampleCount(in);
        EXPECT_EQ(p.msaaSampleCount(), out) << in;
    }
}

} // namespace
} // namespace deeper
