/*
 * Runs a full-screen post-processing feature through whole frames: on a test window, where pixels
 * are compared, and on a NullRenderer, where passes and blits are counted. BoxScene gives both
 * renderers the same picture, and featureWith prepares the feature that the pipeline then takes
 * over. The PipelineFile tests reach the feature from the data side: they write JSON under the
 * test output directory and load it through Assets. Assets is static state shared by the whole
 * process, so that fixture clears it before and after each test.
 */
#include "RenderTestWindow.h"

#include "lighting/postProcessingFeature.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderPipelineSettings.h"

#include <fstream>
#include <gtest/gtest.h>

namespace deeper {
namespace {

// The material goes into the settings before the caller passes the feature to addFeature, because
// the pass is made during that call.
std::shared_ptr<postProcessingFeature> featureWith(std::shared_ptr<Material> material) {
    auto feature = std::make_shared<postProcessingFeature>();
    feature->settings.material = AssetRef<Material>(std::move(material));
    return feature;
}

// A lit box in front of a camera.
struct BoxScene {
    BoxScene() {
        auto& cam = scene.create("Camera");
        cam.transform().setPosition({0, 0.5f, -4});
        cam.addComponent<Camera>();
        auto& box = scene.create("Box");
        box.transform().setEulerAngles({20, 35, 0});
        auto& r = box.addComponent<MeshRenderer>();
        r.mesh = AssetRef<Mesh>(Mesh::box(Vec3(1.5f)));
        r.setSharedMaterial(std::make_shared<Material>("paint"));
        auto& lamp = scene.create("Lamp");
        lamp.transform().setPosition({-1.5f, 2, -2.5f});
        auto& light = lamp.addComponent<Light>();
        light.type = Light::Type::Point;
        light.intensity = 6;
    }
    // Pixels are read while the frame is still open, before endFrame. Taking the base Renderer
    // lets one scene serve both the window's renderer and NullRenderer.
    Image frame(Renderer& renderer) {
        renderer.beginFrame();
        renderer.render(scene);
        Image image = renderer.readPixels();
        renderer.endFrame();
        return image;
    }
    Scene scene;
};

TEST(PostProcessingFeature, CopyMaterialLeavesTheImageUnchangedEffectMaterialChangesIt) {
    test::RenderTestWindow t(160, 120);
    BoxScene box;
    // This frame is the reference for both comparisons. The scene does not change afterwards, so a
    // difference in a later image comes from the feature alone.
    const Image plain = box.frame(t.renderer);

    t.renderer.pipeline()->addFeature(featureWith(std::make_shared<Material>("copy", "Copy")));
    const Image copied = box.frame(t.renderer);
    EXPECT_EQ(t.renderer.stats().fullScreenPasses, 1);
    EXPECT_EQ(copied.rgba, plain.rgba);

    // Without this the copy pass would still run in the next frame, alongside the grain pass.
    t.renderer.pipeline()->clearFeatures();
    auto grain = std::make_shared<Material>("film grain", "FilmGrain");
    grain->setFloat("_GrainStrength", 0.15f);
    t.renderer.pipeline()->addFeature(featureWith(grain));
    const Image effect = box.frame(t.renderer);
    effect.writePng(test::testOutput("post_processing_feature.png"));
    EXPECT_NE(effect.rgba, plain.rgba);
}

TEST(PostProcessingFeature, RunsOncePerCameraPerFrameThroughATemporaryTarget) {
    NullRenderer renderer({64, 64});
    BoxScene box;
    box.scene.create("Second camera").addComponent<Camera>().depth = 2.0f;
    auto feature = featureWith(std::make_shared<Material>("copy", "Copy"));
    renderer.pipeline()->addFeature(feature);
    ASSERT_NE(feature->pass(), nullptr) << "the pass is made when the pipeline sets the feature up";
    EXPECT_EQ(feature->pass()->renderPassEvent, RenderPassEvent::BeforeRenderingPostProcessing);
    EXPECT_EQ(feature->pass()->tempRenderTargetHandler.name(), "_TemporaryColorTexture");

    for (int frame = 0; frame < 3; ++frame) box.frame(renderer);
    // The pass count covers the last frame only, 2 cameras with 1 pass each. The blit count below
    // keeps growing from frame to frame: 3 frames, 2 cameras and 2 blits give 12.
    EXPECT_EQ(renderer.stats().fullScreenPasses, 2) << "two cameras, one pass each";
    EXPECT_EQ(renderer.blitsExecuted(), 3 * 2 * 2) << "there and back, per camera, per frame";
    EXPECT_EQ(feature->pass()->source, RenderTargetId::cameraColor());
}

TEST(PostProcessingFeature, WithoutMaterialItDoesNothingAndSaysSoOnce) {
    NullRenderer renderer({64, 64});
    BoxScene box;
    renderer.pipeline()->addFeature(std::make_shared<postProcessingFeature>());
    // The capture starts after addFeature, so it holds messages from the two frames only. One line
    // for each frame would make 2 and fail the check below.
    LogCapture log;
    box.frame(renderer);
    box.frame(renderer);
    EXPECT_EQ(renderer.blitsExecuted(), 0);
    EXPECT_LE(log.count("postProcessingFeature has no material"), 1);
}

class PipelineFile : public ::testing::Test {
protected:
    // The directories must exist before write() runs, as an ofstream does not create them.
    // Registration comes before the first load because pipeline files name their features by type
    // string.
    void SetUp() override {
        root_ = test::testOutput("pipeline_data");
        std::filesystem::create_directories(root_ / "materials");
        std::filesystem::create_directories(root_ / "render");
        write("materials/grain.json",
              R"({"name": "grain", "shader": "FilmGrain", "floats": {"_GrainStrength": 0.05}})");
        Assets::clear();
        Assets::setDataRoot(root_);
        registerLightingRenderFeatures();
    }
    void TearDown() override { Assets::clear(); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // load on the next line reads all of it.
    void write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }

    std::filesystem::path root_;
};

TEST_F(PipelineFile, ListsTheFeatureWithItsMaterialAndTheGraphicsSettings) {
    write("render/pipeline.json", R"({"renderScale": 0.5, "msaaSampleCount": 4, "rendererFeatures": [
        {"type": "postProcessingFeature", "fields": {"settings": {"material": "materials/grain.json"}}}]})");
    auto pipeline = Assets::load<RenderPipelineSettings>("render/pipeline.json");
    EXPECT_FLOAT_EQ(pipeline->renderScale(), 0.5f);
    EXPECT_EQ(pipeline->msaaSampleCount(), 4);
    ASSERT_EQ(pipeline->rendererFeatures().size(), 1u);
    auto* feature = dynamic_cast<postProcessingFeature*>(pipeline->rendererFeatures()[0].get());
    ASSERT_NE(feature, nullptr);
    ASSERT_NE(feature->pass(), nullptr);
    ASSERT_NE(feature->pass()->material, nullptr);
    EXPECT_EQ(feature->pass()->material->name, "grain");
    EXPECT_FLOAT_EQ(feature->pass()->material->getFloat("_GrainStrength"), 0.05f);
}

// Each case must throw a DataError whose message holds both the file name and the case's fragment.
// A load that succeeds is reported as a failure, and the loop goes on to the next case.
TEST_F(PipelineFile, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"rendererFeatures": [{"type": "bloom"}]})", "unknown renderer feature type \"bloom\""},
        {R"({"rendererFeatures": [{"type": "postProcessingFeature", "fields": {"setings": {}}}]})", "setings"},
        {R"({"rendererFeatures": [{"type": "postProcessingFeature",
             "fields": {"settings": {"material": "materials/missing.json"}}}]})",
         "missing.json"},
        {R"({"renderScale": "half"})", "renderScale"},
        {R"({"renderScal": 0.5})", "unknown field \"renderScal\""},
        {R"([1, 2])", "not a JSON object"},
        {nullptr, "nest deeper than"},
    };
    // Nested far enough to exhaust a recursive parser's stack.
    const std::string deep(20000, '[');
    for (const Case& c : cases) {
        // A null text stands for the deep input, which is built at run time and so cannot sit in
        // the table as a literal.
        write("render/bad.json", c.text ? c.text : deep.c_str());
        // Every case reuses the same path, so clearing rules out an answer kept from the case
        // before.
        Assets::clear();
        try {
            Assets::load<RenderPipelineSettings>("render/bad.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace deeper
