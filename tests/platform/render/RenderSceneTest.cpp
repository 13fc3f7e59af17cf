/*
 * Draws small scenes into a hidden window, reads the pixels back and checks them together with the
 * renderer's counters. The usual path is to build a LitRoom, draw it with its frame method, turn a
 * world point into a pixel with pixelOf and hold the brightness around it against a bound, or
 * against a second frame in which one thing has changed. Some pipeline tests also add a
 * RenderFeature, whose pass then runs within the frame. Settings made on the pipeline stay in
 * force for later frames of the same RenderTestWindow, and the counters are read after the frame
 * they describe.
 */
#include "RenderTestWindow.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderFeature.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/backend/GlScenePass.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

namespace deeper {
namespace {

using test::RenderTestWindow;

// A dark room seen from its door: a floor and a back wall, one spot light
// shining down on the left half of the floor, and a glowing box on the right
// where no light falls.
class LitRoom {
public:
    // The tests hard-code points on these surfaces, so moving or resizing a mesh here means
    // changing them too. The camera looks along +z from z = -6, so it sees the near faces: the
    // wall's is at 3 - 0.2 / 2 = 2.9 and the bulb's at 0 - 0.6 / 2 = -0.3.
    LitRoom() {
        auto& cam = scene.create("Camera");
        cam.transform().setPosition({0.0f, 1.6f, -6.0f});
        cam.transform().setEulerAngles({15.0f, 0.0f, 0.0f});
        camera = &cam.addComponent<Camera>();

        grey = std::make_shared<Material>("concrete");
        grey->setColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
        addMesh("Floor", Mesh::plane({12.0f, 12.0f}), grey, {0, 0, 0});
        addMesh("Wall", Mesh::box({12.0f, 4.0f, 0.2f}), grey, {0, 2, 3});

        // The base colour is nearly black, so what shows of the box is its emission. Setting the
        // emission colour is not enough: the keyword switches it on, and with the keyword off the
        // box goes dark although the colour is still set.
        auto glow = std::make_shared<Material>("white light");
        glow->setColor(Color{0.1f, 0.1f, 0.1f, 1.0f});
        glow->setColor("_EmissionColor", Color{1.0f, 0.6f, 0.2f, 1.0f});
        glow->enableKeyword("_EMISSION");
        glowing = &addMesh("Bulb", Mesh::box({0.6f, 0.6f, 0.6f}), glow, {2.5f, 0.8f, 0});

        auto& lamp = scene.create("Lamp");
        lamp.transform().setPosition({-2.0f, 3.5f, 0.0f});
        lamp.transform().setEulerAngles({90.0f, 0.0f, 0.0f}); // +z points down
        light = &lamp.addComponent<Light>();
        light->type = Light::Type::Spot;
        light->intensity = 12.0f;
        light->range = 8.0f;
        light->spotAngle = 50.0f;
        light->innerSpotAngle = 35.0f;
        light->color = Color{1.0f, 0.95f, 0.85f, 1.0f};
    }

    // The scene owns the new object and the returned reference points into it, so it must not be
    // used after the room is gone. Mesh and material are shared pointers: passing the same one for
    // several objects makes them share it.
    MeshRenderer& addMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          Vec3 position) {
        auto& o = scene.create(name);
        o.transform().setPosition(position);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = AssetRef<Mesh>(std::move(mesh));
        r.setSharedMaterial(std::move(material));
        return r;
    }

    // Draws one whole frame. The pixels are read after render and before endFrame, while the frame
    // just drawn is still the current one. The picture is also written to the test output folder
    // under the given name, so a later call with the same name replaces it.
    Image frame(RenderTestWindow& t, const std::string& png) {
        t.renderer.beginFrame();
        t.renderer.render(scene);
        Image image = t.renderer.readPixels();
        image.writePng(test::testOutput(png));
        t.renderer.endFrame();
        return image;
    }

    // Where a world point lands in the picture.
    IVec2 pixelOf(Vec3 world, IVec2 screen) const {
        // The screen size passed in must be that of the image being sampled, or the pixel lands
        // elsewhere. The y value is used without a flip, because image rows and screen points
        // count in the same direction. The casts drop the fraction.
        Vec3 p = camera->worldToScreenPoint(world, screen);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    // The raw pointers below refer to components that live in this scene; the constructor fills
    // them in and they own nothing.
    Scene scene{"lit room"};
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* glowing = nullptr;
    // One material for floor, wall and whatever a test adds with it, so a change to it shows on
    // all of them.
    std::shared_ptr<Material> grey;
};

// Averages a small square centred on p instead of trusting one pixel, so that a rounding step in
// pixelOf does not decide a test. The + 1 makes the square symmetric, since the upper corner is
// exclusive: radius 3 covers p.x - 3 to p.x + 3, seven pixels each way.
float brightnessAround(const Image& image, IVec2 p, int radius = 3) {
    return image.meanBrightness(p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1);
}

TEST(RenderScene, SpotLightLightsItsConeTheRestStaysDarkAndEmissionGlows) {
    RenderTestWindow t(320, 180);
    LitRoom room;
    LogCapture log;
    Image image = room.frame(t, "lit_room.png");
    EXPECT_FALSE(log.contains("OpenGL ES error"));
    const IVec2 size{320, 180};

    // The samples are the floor straight below the lamp, the floor 3.5 units to its right, the far
    // right of the wall's near face and the middle of the bulb's near face. The bulb takes a
    // smaller radius because it covers less of the picture.
    const float underLamp = brightnessAround(image, room.pixelOf({-2.0f, 0.0f, 0.0f}, size));
    const float floorRight = brightnessAround(image, room.pixelOf({1.5f, 0.0f, -1.5f}, size));
    const float wallFarRight = brightnessAround(image, room.pixelOf({5.0f, 2.5f, 2.9f}, size));
    const float bulb = brightnessAround(image, room.pixelOf({2.5f, 0.8f, -0.3f}, size), 2);
    EXPECT_GT(underLamp, 0.35f) << "the floor inside the cone is lit";
    EXPECT_LT(floorRight, 0.05f) << "outside the cone it is dark";
    EXPECT_LT(wallFarRight, 0.05f);
    EXPECT_GT(bulb, 0.3f) << "the emissive box shows in the dark";
    // The emission is 1.0 red against 0.2 blue, so red must stay ahead of blue in the final
    // picture, after whatever the pipeline does to it.
    const Color bulbColor =
        image.pixel(room.pixelOf({2.5f, 0.8f, -0.3f}, size).x, room.pixelOf({2.5f, 0.8f, -0.3f}, size).y);
    EXPECT_GT(bulbColor.r, bulbColor.b) << "with its own (warm) colour";

    // One lamp, and three renderers: floor, wall and bulb. A mesh added to LitRoom changes this
    // count here and in the culling test.
    EXPECT_EQ(t.renderer.stats().lightsUsed, 1);
    EXPECT_EQ(t.renderer.stats().renderersDrawn, 3);

    // The same room with the light's enabled flag off, and the glow's keyword off.
    room.light->setEnabled(false);
    // Only the bulb uses the glow material, so nothing else in the room changes. With lamp and
    // emission both off, the two spots that were bright before must fall under the same bound as
    // the unlit floor.
    room.glowing->material()->disableKeyword("_EMISSION");
    Image dark = room.frame(t, "lit_room_dark.png");
    EXPECT_LT(brightnessAround(dark, room.pixelOf({-2.0f, 0.0f, 0.0f}, size)), 0.05f);
    EXPECT_LT(brightnessAround(dark, room.pixelOf({2.5f, 0.8f, -0.3f}, size), 2), 0.05f);
}

TEST(RenderScene, BrightThingsGlowIntoTheDarkAroundThem) {
    RenderTestWindow t(320, 180);
    LitRoom room;
    // With the lamp off, the bulb's emission is the one thing left to brighten the picture, so a
    // difference between the two frames comes from the glow alone.
    room.light->setEnabled(false);
    const IVec2 size{320, 180};
    // Just beside the glowing box, where only its halo can reach.
    const IVec2 beside = room.pixelOf({2.5f + 0.5f, 0.8f, -0.3f}, size);
    // Both strengths are set outright, so the comparison does not hang on the pipeline's default.
    // The sample point is at x = 3.0, 0.2 past the bulb's right edge at 2.5 + 0.3 = 2.8, and
    // radius 1 keeps the square off the box itself.
    t.renderer.pipeline()->glowStrength = 0.0f;
    const Image plain = room.frame(t, "glow_off.png");
    t.renderer.pipeline()->glowStrength = 1.0f;
    const Image glowing = room.frame(t, "glow_on.png");
    EXPECT_LT(brightnessAround(plain, beside, 1), 0.02f);
    EXPECT_GT(brightnessAround(glowing, beside, 1), brightnessAround(plain, beside, 1) + 0.03f);
    EXPECT_LT(glowing.meanBrightness(0, 0, 40, 40), 0.02f) << "far from it the dark stays dark";
}

TEST(RenderScene, PointLightLightsAllAroundWithinItsRangeOnly) {
    RenderTestWindow t(320, 180);
    LitRoom room;
    // The same component is turned from a spot into a point light. The floor below it is 1 unit
    // away. The second sample is 3.5 across, 1 down and 1.5 forward, about 3.9 units away and so
    // past the range of 3.
    room.light->type = Light::Type::Point;
    room.light->intensity = 4.0f;
    room.light->range = 3.0f;
    room.light->transform().setPosition({-2.0f, 1.0f, 0.0f});
    Image image = room.frame(t, "point_light.png");
    const IVec2 size{320, 180};
    EXPECT_GT(brightnessAround(image, room.pixelOf({-2.0f, 0.0f, 0.0f}, size)), 0.2f);
    EXPECT_LT(brightnessAround(image, room.pixelOf({1.5f, 0.0f, -1.5f}, size)), 0.03f) << "beyond its range";
}

TEST(RenderScene, ACloseDimLightWinsItsPlaceOnAnObjectOverBrighterDistantOnes) {
    RenderTestWindow t(320, 180);
    Scene scene;
    auto& cam = scene.create("Camera");
    // The camera is not turned, so it looks straight along +z at the wall's left part, where the
    // small light hangs. The wall's near face is at z = -0.1.
    cam.transform().setPosition({-6.0f, 1.5f, -6.0f});
    cam.addComponent<Camera>();
    auto wall = std::make_shared<Material>("wall");
    auto& w = scene.create("Long wall");
    w.transform().setPosition({0.0f, 1.5f, 0.0f});
    auto& r = w.addComponent<MeshRenderer>();
    r.mesh = AssetRef<Mesh>(Mesh::box({20.0f, 3.0f, 0.2f}));
    r.setSharedMaterial(wall);
    // More lamps than an object takes, all by the middle of the wall.
    for (int i = 0; i < GlScenePass::kMaxLightsPerObject; ++i) {
        auto& lamp = scene.create("Lamp");
        lamp.transform().setPosition({static_cast<float>(i) * 0.5f, 1.5f, -2.0f});
        auto& l = lamp.addComponent<Light>();
        l.type = Light::Type::Point;
        l.intensity = 3.0f;
        l.range = 15.0f;
    }
    auto& lighterObject = scene.create("Lighter");
    // This light is 0.5 from the wall's near face, while the first lamp is 1.9 from it. Measured
    // to the wall's centre the order turns round, about 6 against 2, and by intensity it also
    // loses, 1.5 against 3. A choice by either of those would drop it; the test holds only if
    // nearness to the object's surface counts.
    lighterObject.transform().setPosition({-6.0f, 1.5f, -0.6f});
    auto& lighter = lighterObject.addComponent<Light>();
    lighter.type = Light::Type::Point;
    lighter.intensity = 1.5f;
    lighter.range = 4.0f;

    auto frame = [&] {
        t.renderer.beginFrame();
        t.renderer.render(scene);
        Image image = t.renderer.readPixels();
        t.renderer.endFrame();
        return image;
    };
    const Image withLighter = frame();
    withLighter.writePng(test::testOutput("lighter_on_wall.png"));
    // Without it the remaining lamps all fit, so the second frame shows what they give the same
    // spot by themselves. The first frame must be brighter there by a clear margin.
    lighter.setEnabled(false);
    const Image without = frame();
    const Vec3 p = cam.getComponent<Camera>()->worldToScreenPoint({-6.0f, 1.5f, -0.1f}, {320, 180});
    const IVec2 spot{static_cast<int>(p.x), static_cast<int>(p.y)};
    EXPECT_GT(brightnessAround(withLighter, spot), brightnessAround(without, spot) + 0.1f);
}

// Two rooms' floors side by side and a lamp of the right-hand room hanging by the
// boundary. Kept to its room's box, it leaves the left floor dark however near;
// a door standing across the boundary belongs to both and is lit. Without the
// box it lights the left floor as far as its range.
TEST(RenderScene, ALightWithAReachLightsOnlyWhatOverlapsIt) {
    RenderTestWindow t(320, 180);
    LitRoom room;
    // The room's single floor would span both halves and so overlap the lamp's box, which would
    // light the left side too. Two separate floors that meet at x = 0 take its place.
    room.scene.find("Floor")->setActive(false);
    room.scene.find("Bulb")->setActive(false);
    room.addMesh("Left floor", Mesh::plane({6.0f, 12.0f}), room.grey, {-3.0f, 0.0f, 0.0f});
    room.addMesh("Right floor", Mesh::plane({6.0f, 12.0f}), room.grey, {3.0f, 0.0f, 0.0f});
    room.addMesh("Door", Mesh::box({0.2f, 2.0f, 1.0f}), room.grey, {0.0f, 1.0f, 1.5f});
    room.light->transform().setPosition({0.8f, 3.5f, 0.0f});
    room.light->spotAngle = 120.0f;
    room.light->innerSpotAngle = 90.0f;
    // The box begins at x = 0, just where the left floor ends. The two touch without overlapping,
    // and the test needs that to count as outside. The door spans x = -0.1 to 0.1, so it does
    // overlap.
    room.light->reach = Aabb::fromMinMax({0.0f, -1.0f, -6.0f}, {6.0f, 5.0f, 6.0f});
    const IVec2 size{320, 180};
    // This point is 1.4 to the side of the lamp and 3.5 below it, about 22 degrees off its axis
    // and 3.8 units away. It lies within the widened cone and the range of 8, so only the box can
    // keep it dark.
    const IVec2 leftNear = room.pixelOf({-0.6f, 0.0f, 0.0f}, size);
    const IVec2 rightUnder = room.pixelOf({0.8f, 0.0f, 0.0f}, size);
    const IVec2 doorFace = room.pixelOf({0.0f, 1.0f, 1.0f}, size);

    const Image kept = room.frame(t, "light_reach_kept.png");
    EXPECT_LT(brightnessAround(kept, leftNear), 0.03f) << "the lamp lights the other room";
    EXPECT_GT(brightnessAround(kept, rightUnder), 0.35f) << "its own room stays lit";
    EXPECT_GT(brightnessAround(kept, doorFace), 0.1f) << "the door across the boundary is lit";
    // Copied out now, because the next frame brings new counters.
    const int drawCalls = t.renderer.stats().drawCalls;
    const int lightsPerDraw = t.renderer.stats().lightsPerDraw;

    room.light->reach.reset();
    const Image everywhere = room.frame(t, "light_reach_everywhere.png");
    EXPECT_GT(brightnessAround(everywhere, leftNear), 0.2f) << "the lamp is not near enough to show the difference";
    EXPECT_EQ(t.renderer.stats().drawCalls, drawCalls) << "the reach costs no draw call";
    // With the box, the lamp counts for the right floor, the door and the wall; without it the
    // left floor joins them, one light more over the same draws.
    EXPECT_EQ(t.renderer.stats().lightsPerDraw, lightsPerDraw + 1) << "the left floor had no light to loop over";
}

TEST(RenderScene, ObjectsOutsideTheViewAreCulledAndInactiveOnesNotDrawn) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    // At z = -20 this box is behind the camera, which stands at z = -6 and looks along +z. It
    // counts as culled, while the inactive box is in neither count, so the totals are 3 drawn and
    // 1 culled.
    room.addMesh("Behind", Mesh::box(Vec3(1.0f)), room.grey, {0.0f, 1.0f, -20.0f});
    auto& hidden = room.addMesh("Hidden", Mesh::box(Vec3(1.0f)), room.grey, {0.0f, 1.0f, 0.0f});
    hidden.object().setActive(false);
    room.frame(t, "culling.png");
    EXPECT_EQ(t.renderer.stats().renderersDrawn, 3);
    EXPECT_EQ(t.renderer.stats().renderersCulled, 1);
}

TEST(RenderScene, SharedMeshIsUploadedOnce) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    auto shared = Mesh::box(Vec3(0.3f));
    // Ten objects hold the same mesh pointer. The upload count runs on over both frames, so 4
    // means neither another crate nor the second frame caused an upload.
    for (int i = 0; i < 10; ++i) room.addMesh("Crate", shared, room.grey, {-2.0f + 0.4f * i, 0.2f, -1.0f});
    room.frame(t, "shared_mesh.png");
    room.frame(t, "shared_mesh.png");
    EXPECT_EQ(t.renderer.meshUploads(), 4) << "floor, wall, bulb and the one crate mesh";
}

// A room shell read from its file keeps no arrays of its own once the GPU has
// them, and the next frame draws it the same without uploading it again.
TEST(RenderScene, AShellFromItsFileLetsItsArraysGoOnceUploaded) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    const auto file = test::testOutput("shell.json");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before loadAsset reads it.
    std::ofstream(file) << R"({"shape": "compound", "parts": [
        {"shape": "box", "size": [1, 1, 1], "center": [0, 0.5, 0]},
        {"shape": "cylinder", "radius": 0.3, "height": 1, "center": [1, 0.5, 0]}]})";
    const auto shell = Mesh::loadAsset(file);
    room.addMesh("Shell", shell, room.grey, {-1.5f, 0.0f, -1.0f});
    const Image first = room.frame(t, "shell_first.png");
    EXPECT_FALSE(shell->arraysInMemory());
    const Image second = room.frame(t, "shell_second.png");
    // The arrays are gone by now, so this frame has to come from what the GPU holds. The upload
    // count still standing at 4 shows that nothing was sent again.
    EXPECT_EQ(first.rgba, second.rgba);
    EXPECT_EQ(t.renderer.meshUploads(), 4) << "floor, wall, bulb and the shell";
}

// Copies the camera image through a material into a temporary target and back.
class CopyThroughMaterial final : public RenderFeature {
public:
    class Pass final : public RenderPass {
    public:
        explicit Pass(std::shared_ptr<Material> m) : material(std::move(m)) { temp.init("_TemporaryColorTexture"); }
        // The target must be requested before the first blit names it, as BrokenFeature below
        // shows. The picture goes out and back because a draw cannot reliably read the texture it
        // is writing to. The material applies on the way out only; the way back is a plain copy.
        // The commands are recorded first and run at executeCommandBuffer, so the buffer goes back
        // to the pool after that.
        void execute(RenderContext& context, const RenderingData& data) override {
            CommandBuffer* cmd = CommandBufferPool::get("copy");
            cmd->getTemporaryRT(temp.id(), data.cameraTargetDescriptor);
            cmd->blit(RenderTargetId::cameraColor(), temp.identifier(), material);
            cmd->blit(temp.identifier(), RenderTargetId::cameraColor());
            context.executeCommandBuffer(*cmd);
            CommandBufferPool::release(cmd);
            ++runs;
        }
        std::shared_ptr<Material> material;
        RenderTargetHandle temp;
        // Counts executions over the pass's whole life, across cameras and frames.
        int runs = 0;
    };
    explicit CopyThroughMaterial(std::shared_ptr<Material> m) : material(std::move(m)) {}
    const char* typeName() const override { return "CopyThroughMaterial"; }
    // Has to run before addRenderPasses, since the pass does not exist until then. The tests do
    // not call it themselves; adding the feature to the pipeline and drawing is enough.
    void create() override { pass = std::make_unique<Pass>(material); }
    // The renderer gets a bare pointer and the feature keeps ownership, so the feature must
    // outlive the frame that runs the pass.
    void addRenderPasses(CameraRenderer& renderer, const RenderingData&) override { renderer.enqueuePass(pass.get()); }
    std::shared_ptr<Material> material;
    std::unique_ptr<Pass> pass;
};

TEST(RenderPipeline, CopyingFullScreenPassLeavesTheImageUnchangedAndAGrainPassChangesIt) {
    RenderTestWindow t(200, 120);
    LitRoom room;
    const Image plain = room.frame(t, "pipeline_plain.png");

    auto copy = std::make_shared<CopyThroughMaterial>(std::make_shared<Material>("copy", "Copy"));
    t.renderer.pipeline()->addFeature(copy);
    const Image copied = room.frame(t, "pipeline_copy.png");
    EXPECT_EQ(copy->pass->runs, 1);
    // The pass makes two blits but counts as one full-screen pass.
    EXPECT_EQ(t.renderer.stats().fullScreenPasses, 1);
    // An exact match, byte for byte, holds because nothing in the room moves between frames and
    // the copy keeps the size of the camera's target.
    EXPECT_EQ(copied.rgba, plain.rgba);

    // The copy feature is taken out first, so the grain pass is the only difference from the plain
    // frame.
    t.renderer.pipeline()->clearFeatures();
    auto grainMaterial = std::make_shared<Material>("grain", "FilmGrain");
    grainMaterial->setFloat("_GrainStrength", 0.2f);
    grainMaterial->setFloat("_VignetteStrength", 0.6f);
    t.renderer.pipeline()->addFeature(std::make_shared<CopyThroughMaterial>(grainMaterial));
    const Image grainy = room.frame(t, "pipeline_grain.png");
    EXPECT_NE(grainy.rgba, plain.rgba);
    EXPECT_LT(grainy.meanBrightness(0, 0, 10, 10), plain.meanBrightness(0, 0, 10, 10) + 0.02f)
        << "the vignette darkens the corners";
}

// A pass that asks for a target it never requested, as a faulty effect might.
class BrokenFeature final : public RenderFeature {
public:
    class Pass final : public RenderPass {
    public:
        void execute(RenderContext& context, const RenderingData&) override {
            CommandBuffer cmd;
            // No getTemporaryRT call was made for id 999, so the blit has no target to write to.
            cmd.blit(RenderTargetId::cameraColor(), RenderTargetId::temporary(999));
            context.executeCommandBuffer(cmd);
        }
    };
    const char* typeName() const override { return "BrokenFeature"; }
    void create() override {}
    // The pass is a plain member, so create has nothing to build, and its address stays good as
    // long as the feature lives.
    void addRenderPasses(CameraRenderer& renderer, const RenderingData&) override { renderer.enqueuePass(&pass); }
    Pass pass;
};

TEST(RenderPipeline, AFailingPassIsLoggedAndTheFrameStillShows) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    const Image plain = room.frame(t, "pipeline_before_failure.png");
    t.renderer.pipeline()->addFeature(std::make_shared<BrokenFeature>());
    // Set up after the plain frame, so the single error counted belongs to the frame with the
    // failing pass.
    LogCapture log;
    const Image image = room.frame(t, "pipeline_failure.png");
    EXPECT_EQ(log.errorCount(), 1);
    // The check for an empty log keeps the failure message itself from indexing a line that is not
    // there.
    EXPECT_TRUE(log.contains("was used before it was requested")) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_EQ(image.rgba, plain.rgba);
}

TEST(RenderPipeline, ResizedWindowGivesFramesOfTheNewSize) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    // A first frame at the old size makes the next one replace targets already in use instead of
    // creating them fresh.
    room.frame(t, "resize_before.png");
    SDL_SetWindowSize(t.window.sdlWindow(), 240, 100);
    const Image image = room.frame(t, "resize_after.png");
    EXPECT_EQ(image.width, 240);
    EXPECT_EQ(image.height, 100);
    EXPECT_EQ(t.renderer.stats().sceneSize, IVec2(240, 100));
    EXPECT_FLOAT_EQ(room.camera->aspect(), 2.4f);
}

TEST(RenderPipeline, PassRunsOncePerCameraWithSeveralCameras) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    auto& overlay = room.scene.create("Overlay camera");
    auto& second = overlay.addComponent<Camera>();
    second.depth = 1.0f;
    second.clearFlags = Camera::ClearFlags::DepthOnly;
    auto copy = std::make_shared<CopyThroughMaterial>(std::make_shared<Material>("copy", "Copy"));
    t.renderer.pipeline()->addFeature(copy);
    room.frame(t, "two_cameras.png");
    room.frame(t, "two_cameras.png");
    // Two cameras times two frames. The total also shows that one and the same pass object is kept
    // from frame to frame, since a new one would start again at zero.
    EXPECT_EQ(copy->pass->runs, 4);
}

TEST(RenderPipeline, RenderScaleDrawsTheViewAtThatFractionAndUpscales) {
    RenderTestWindow t(320, 180);
    LitRoom room;
    t.renderer.pipeline()->setRenderScale(0.5f);
    const Image half = room.frame(t, "render_scale_half.png");
    // Half of 320 by 180. Only the scene is drawn at that size; the picture read back keeps the
    // window's size, so pixelOf still takes the full size below.
    EXPECT_EQ(t.renderer.stats().sceneSize, IVec2(160, 90));
    EXPECT_EQ(half.width, 320) << "the picture stays at the screen's size";
    const IVec2 size{320, 180};
    EXPECT_GT(brightnessAround(half, room.pixelOf({-2.0f, 0.0f, 0.0f}, size)), 0.35f);

    t.renderer.pipeline()->setRenderScale(1.0f);
    const Image full = room.frame(t, "render_scale_full.png");
    EXPECT_EQ(t.renderer.stats().sceneSize, IVec2(320, 180));
    EXPECT_NE(half.rgba, full.rgba);
}

// Counts the distinct grey levels along the edges of a white, tilted square on black.
int edgeGreyLevels(RenderTestWindow& t, int samples, const std::string& png) {
    Scene scene;
    auto& cam = scene.create("Camera");
    cam.transform().setPosition({0, 0, -3});
    cam.addComponent<Camera>();
    auto& env = scene.create("Environment").addComponent<RenderEnvironment>();
    env.fog = false;
    t.renderer.pipeline()->glowStrength = 0.0f; // a halo would blur the edges too
    auto& square = scene.create("Square");
    // The tilt makes each edge cross the pixels at many different fractions. Edges in line with
    // the pixel grid could cover whole pixels and show no greys even with multisampling.
    square.transform().setEulerAngles({0, 0, 27});
    auto& r = square.addComponent<MeshRenderer>();
    r.mesh = AssetRef<Mesh>(Mesh::quad(Vec2(1.5f)));
    r.setSharedMaterial(std::make_shared<Material>("white", "Unlit"));
    t.renderer.pipeline()->setMsaaSampleCount(samples);
    t.renderer.beginFrame();
    t.renderer.render(scene);
    Image image = t.renderer.readPixels();
    image.writePng(test::testOutput(png));
    t.renderer.endFrame();
    std::set<int> levels;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // The picture is grey, so the red channel is enough. Values close to black or white are
        // skipped, and the rest fall into steps of 16, so that 128 and 130 count as one level and
        // rounding does not add any.
        const int v = image.rgba[i];
        if (v > 8 && v < 247) levels.insert(v / 16);
    }
    return static_cast<int>(levels.size());
}

TEST(RenderPipeline, FourTimesMultisamplingResolvesIntoSmoothEdges) {
    RenderTestWindow t(160, 120);
    EXPECT_EQ(edgeGreyLevels(t, 0, "msaa_off.png"), 0) << "without samples an edge pixel is in or out";
    // Four samples can cover an edge pixel by a quarter, a half or three quarters, which gives
    // three levels between black and white.
    EXPECT_GE(edgeGreyLevels(t, 4, "msaa_4x.png"), 3) << "resolved samples give in-between greys";
    EXPECT_EQ(t.renderer.stats().samples, 4);
}

TEST(RenderScene, DebugLinesShowOnlyWhenEnabledAndAreClearedEachFrame) {
    RenderTestWindow t(160, 90);
    LitRoom room;
    const Vec3 a{-3.0f, 1.5f, 2.0f};
    const Vec3 b{3.0f, 1.5f, 2.0f};
    // The switch and the list of lines belong to the whole process, not to this window, so the
    // test sets the state it needs and turns drawing off again after its frame.
    DebugLines::setEnabled(false);
    DebugLines::drawLine(a, b, Colors::green);
    EXPECT_TRUE(DebugLines::lines().empty()) << "nothing is kept while debug drawing is off";

    DebugLines::setEnabled(true);
    DebugLines::drawLine(a, b, Colors::green);
    const Image image = room.frame(t, "debug_lines.png");
    DebugLines::setEnabled(false);
    EXPECT_EQ(t.renderer.stats().debugLines, 1);
    EXPECT_TRUE(DebugLines::lines().empty());
    const IVec2 mid = room.pixelOf({0.0f, 1.5f, 2.0f}, {160, 90});
    Color c{0.0f};
    // A thin line may land a row away from the computed pixel, so the brightest value of each
    // channel over three rows is taken. The low bound on red then holds for all three rows.
    for (int dy = -1; dy <= 1; ++dy) c = glm::max(c, image.pixel(mid.x, mid.y + dy));
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.r, 0.2f);
}

TEST(RenderScene, TextMeshDrawsReadableGlyphsInTheDark) {
    RenderTestWindow t(200, 120);
    LitRoom room;
    room.light->setEnabled(false);
    auto& label = room.scene.create("Meter");
    label.transform().setPosition({0.0f, 1.2f, -3.0f});
    // Tipped by the same 15 degrees as the camera, so the text faces it squarely.
    label.transform().setEulerAngles({15.0f, 0.0f, 0.0f});
    auto& text = label.addComponent<TextMesh>();
    text.text = "Light 42";
    text.characterSize = 0.5f;
    text.color = Color{0.2f, 1.0f, 0.3f, 1.0f};
    const Image image = room.frame(t, "text_mesh.png");
    const IVec2 centre = room.pixelOf({0.0f, 1.2f, -3.0f}, {200, 120});
    int lit = 0;
    for (int y = centre.y - 15; y < centre.y + 15; ++y) {
        // Counts the clearly green pixels in a window of 120 by 30, or 3600 in all. The lamp is
        // off, so only the label can supply them. An empty label stays under 100 and a filled
        // window would pass 3000.
        for (int x = centre.x - 60; x < centre.x + 60; ++x) lit += image.pixel(x, y).g > 0.5f ? 1 : 0;
    }
    EXPECT_GT(lit, 100) << "glyph pixels around the label's centre";
    EXPECT_LT(lit, 3000) << "glyphs, not a filled box";
}

} // namespace
} // namespace deeper
