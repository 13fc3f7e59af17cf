// Items in the level the game builds, handled as a person does: aiming with the
// mouse and pressing E. Taking, putting down and throwing a loose item; fitting
// fuses into a gate room's boxes until its side opens; and two pictures: the
// held minimap and the use caption over a glowing item.
#include "app/Registration.h"
#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/fuzeBox.h"
#include "level/mapGenerator.h"
#include "objects/MiniMap.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiDrawer.h"
#include "player/testPlayer.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace deeper {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path outputFile(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "scenes" / name;
    std::filesystem::create_directories(file.parent_path());
    return file;
}

// The level scene as the game runs it, played through scripted input at a fixed
// 1/60 s; with a window it draws the frame a test asks for, interface included.
class ItemsLevel {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    ItemsLevel(uint32_t seed, bool drawing) : input_(std::make_shared<ScriptedInput>()) {
        static bool prepared = false;
        if (!prepared) {
            prepared = true;
            Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
            Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
            registerAllTypes();
        }
        const auto prefs = outputFile("items_level_prefs.txt");
        std::filesystem::remove(prefs);
        Prefs::setFile(prefs);
        if (drawing) {
            window_ = std::make_unique<Window>(WindowSettings{.title = "items",
                                                              .width = kWidth,
                                                              .height = kHeight,
                                                              .resizable = false,
                                                              .highDpi = false,
                                                              .vsync = false,
                                                              .fullscreen = false,
                                                              .hidden = true});
            renderer_ = std::make_unique<GlRenderer>(*window_);
            renderer_->setPipeline(Assets::load<RenderPipelineSettings>("settings/pipeline.json"));
            ui::Canvas::setScreenSize(Vec2{static_cast<float>(kWidth), static_cast<float>(kHeight)});
        }
        Time::reset();
        Input::reset();
        Input::install(input_);
        AudioEngine::start(AudioEngine::Options{false, {}});
        mapGenerator::difficulty = 0;
        testPlayer::score = 0;
        testPlayer::scoreAdd = 0;
        Random::initState(seed);
        scene_ = loadSceneFile("scenes/level.json");
        FrameHooks hooks;
        hooks.pollInput = [] { Input::update(Time::deltaTime()); };
        hooks.physicsStep = [this](float dt) { physics_.step(dt); };
        hooks.render = [this] {
            AudioEngine::update();
            if (!drawNext_) return;
            renderer_->beginFrame();
            renderer_->render(*scene_);
            UiDrawList list;
            ui::UiDrawer::draw(*scene_, list);
            renderer_->drawUi(list);
        };
        hooks.scene = [this] { return scene_.get(); };
        loop_ = std::make_unique<FrameLoop>(hooks);
        frame(); // the generator builds the level in its first update
        gen = scene_->find("Map")->getComponent<mapGenerator>();
        player = gen->player->getComponent<testPlayer>();
        use = player->useBut.get();
    }

    ~ItemsLevel() {
        loop_.reset();
        scene_.reset();
        Scene::setActive(nullptr);
        AudioEngine::shutdown();
        Input::install(nullptr);
        Input::reset();
        ui::Canvas::setScreenSize(Vec2{1920.0f, 1080.0f});
    }

    ItemsLevel(const ItemsLevel&) = delete;
    ItemsLevel& operator=(const ItemsLevel&) = delete;

    void frame() {
        loop_->runFrame(kFrame);
        ++frame_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (done()) return i;
        }
        return -1;
    }

    Image shoot() {
        drawNext_ = true;
        frame();
        drawNext_ = false;
        Image picture = renderer_->readPixels();
        renderer_->endFrame();
        return picture;
    }

    Vec3 eye() const { return player->cam->transform().position(); }

    // Turns the view onto a point with one frame of mouse motion, as a person
    // would: yaw by the body, pitch by the camera.
    void lookAt(Vec3 target) {
        const Vec3 way = target - eye();
        const float flat = std::sqrt(way.x * way.x + way.z * way.z);
        const Vec3 forward = player->transform().forward();
        float turn = glm::degrees(std::atan2(way.x, way.z)) - glm::degrees(std::atan2(forward.x, forward.z));
        while (turn > 180.0f) turn -= 360.0f;
        while (turn < -180.0f) turn += 360.0f;
        const float pitch = glm::degrees(std::atan2(-way.y, flat)) - player->Yrot;
        const float scale = Input::kMouseAxisScale * kFrame;
        // The mouse moved up looks up: a pitch down is a motion down.
        input_->mouseMotion(frame_, Vec2{turn / (scale * GlobalSettings::XSense), -pitch / (scale * GlobalSettings::YSense)});
        frame();
    }
    // Stands the player on the floor `back` metres from an object, on the side
    // towards the middle of its room, and shows that room.
    // With facing, the player stands in front of the object's face (its +z)
    // instead.
    void standBefore(const SceneObject& target, float back, bool facing = false) {
        const Vec3 at = target.transform().position();
        const IVec2 c = gen->positionToCell(at);
        gen->setEnable(c.x, c.y, true);
        const Vec3 middle = gen->transform().position() + gen->cellPosition(*gen->cellAt(c.x, c.y));
        Vec3 away = facing ? target.transform().forward() : middle - at;
        away.y = 0.0f;
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3{0.0f, 0.0f, 1.0f};
        const Vec3 p = player->transform().position();
        player->transform().setPosition(Vec3{at.x + away.x * back, p.y, at.z + away.z * back});
        frames(10);
    }
    // E pressed for the given frames, then let go.
    void pressE(int heldFrames) {
        input_->keyDown(frame_, KeyCode::E);
        frames(heldFrames);
        input_->keyUp(frame_, KeyCode::E);
        frames(2);
    }

    Scene& scene() { return *scene_; }
    ScriptedInput& input() { return *input_; }
    int64_t nextFrame() const { return frame_; }

    mapGenerator* gen = nullptr;
    testPlayer* player = nullptr;
    useButton* use = nullptr;

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    PhysicsWorld physics_;
    std::shared_ptr<ScriptedInput> input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
    int64_t frame_ = 0;
    bool drawNext_ = false;
};

// Loose items lying in the rooms (not documents, not fuses, not tools).
std::vector<throwable*> looseItemsIn(const SceneObject& room) {
    std::vector<throwable*> out;
    for (throwable* t : room.getComponentsInChildren<throwable>(true)) {
        const SceneObject& o = t->object();
        if (o.compareTag("throwable") && !t->document && o.name != useButton::kFuseName) out.push_back(t);
    }
    return out;
}

// Walks up to the loose items of the start room in turn until one is in plain
// sight (not behind a cupboard door) and aimed at; null when none is.
throwable* aimAtALooseItem(ItemsLevel& level) {
    for (throwable* t : looseItemsIn(*level.gen->startCell->connectedRoom)) {
        level.standBefore(t->object(), 0.9f);
        level.lookAt(t->transform().position());
        level.frames(2);
        if (level.use->loockingAt.get() == &t->object()) return t;
    }
    return nullptr;
}

TEST(ItemsInTheLevel, TakePutDownTakeAgainAndThrow) {
    ItemsLevel level(4, false);
    ASSERT_NE(level.use, nullptr) << "the level's interface has the use button";
    level.frames(30);
    throwable* aimed = aimAtALooseItem(level);
    ASSERT_NE(aimed, nullptr) << "a loose item of the start room can be aimed at";
    throwable& box = *aimed;
    EXPECT_EQ(level.use->caption, "take");
    EXPECT_TRUE(box.objMaterial->isKeywordEnabled("_EMISSION")) << "the aimed item glows";
    level.pressE(3);
    ASSERT_EQ(level.use->itemInHandScr.get(), &box) << "a short press takes it into the hand";
    EXPECT_FALSE(box.objMaterial->isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(level.use->caption, "throw");

    // Put it down: aim at the floor ahead and hold E for more than a second.
    const Vec3 standing = level.player->transform().position();
    const Vec3 middle = level.gen->transform().position() + level.gen->cellPosition(*level.gen->startCell);
    Vec3 open = middle - standing;
    open.y = 0.0f;
    const Vec3 floorSpot = Vec3{standing.x, 0.0f, standing.z} + glm::normalize(open) * 0.8f; // away from the shelves
    level.lookAt(floorSpot);
    level.input().keyDown(level.nextFrame(), KeyCode::E);
    level.frames(70);
    EXPECT_EQ(level.use->caption, "put") << "a level floor in the aim after a second";
    EXPECT_TRUE(level.use->putMode);
    level.input().keyUp(level.nextFrame(), KeyCode::E);
    level.frames(2);
    EXPECT_FALSE(level.use->itemInHandScr) << "put down";
    ASSERT_GT(level.framesUntil([&] { return !box.timerSwitch; }, 60 * 10), 0) << "it settles where it was put";
    EXPECT_NEAR(box.transform().position().x, floorSpot.x, 0.3f);
    EXPECT_NEAR(box.transform().position().z, floorSpot.z, 0.3f);
    EXPECT_LT(box.transform().position().y, 0.5f) << "on the floor";
    const IVec2 cell = level.gen->positionToCell(box.transform().position());
    EXPECT_EQ(box.transform().parent(), &level.gen->cellAt(cell.x, cell.y)->connectedRoom->transform())
        << "filed under the room it lies in";

    // Take it again and throw it with a short press.
    level.lookAt(box.transform().position());
    level.frames(2);
    ASSERT_EQ(level.use->loockingAt.get(), &box.object());
    level.pressE(3);
    ASSERT_EQ(level.use->itemInHandScr.get(), &box);
    const Vec3 view = level.player->cam->transform().forward();
    const Vec3 from = box.transform().position();
    level.pressE(3);
    EXPECT_FALSE(level.use->itemInHandScr) << "thrown";
    EXPECT_TRUE(box.timerSwitch);
    level.frames(10);
    const Vec3 flight = box.transform().position() - from;
    EXPECT_GT(glm::dot(flight, view), 0.3f) << "it flies along the view";
}

struct SideToOpen {
    GateRoomScr* room = nullptr;
    int side = -1;
    std::vector<fuzeBox*> boxes; // still empty
};

SideToOpen sideToOpen(mapGenerator& gen) {
    for (mapGenerator::cell* c : gen.gateList) {
        auto* room = c->connectedRoom ? c->connectedRoom->getComponent<GateRoomScr>() : nullptr;
        if (!room) continue;
        for (int side = 0; side < 4; ++side) {
            SideToOpen s{room, side, {}};
            for (const auto& controller : room->controllersOf(side)) {
                auto* box = dynamic_cast<fuzeBox*>(controller.get());
                if (box && !box->activated) s.boxes.push_back(box);
            }
            if (!s.boxes.empty() && !room->gatesOf(side).empty()) return s;
        }
    }
    return {};
}

std::vector<throwable*> looseFuses(Scene& scene) {
    std::vector<throwable*> out;
    for (SceneObject* root : scene.roots()) {
        for (throwable* t : root->getComponentsInChildren<throwable>(true)) {
            const SceneObject& o = t->object();
            if (o.name == useButton::kFuseName && !(o.parent() && o.parent()->getComponent<fuzeBox>())) out.push_back(t);
        }
    }
    return out;
}

TEST(ItemsInTheLevel, FusesTakenToTheBoxesOpenTheGateSideWhenTheLastIsIn) {
    ItemsLevel level(4, false);
    level.frames(30);
    SideToOpen side = sideToOpen(*level.gen);
    ASSERT_NE(side.room, nullptr) << "the level has a gate side still to open";
    std::vector<throwable*> fuses = looseFuses(level.scene());
    ASSERT_GE(fuses.size(), side.boxes.size()) << "enough fuses lie in the level";
    for (size_t i = 0; i < side.boxes.size(); ++i) {
        throwable& fuse = *fuses[i];
        level.standBefore(fuse.object(), 0.9f);
        level.lookAt(fuse.transform().position());
        level.frames(2);
        ASSERT_EQ(level.use->loockingAt.get(), &fuse.object()) << "aimed at fuse " << i;
        level.pressE(3);
        ASSERT_EQ(level.use->itemInHandScr.get(), &fuse);

        fuzeBox& box = *side.boxes[i];
        for (const auto& gate : side.room->gatesOf(side.side)) EXPECT_FALSE(gate->opened) << "not before the last fuse";
        level.standBefore(box.object(), 1.0f, true); // the box faces the side it opens
        level.lookAt(box.transform().position());
        level.frames(2);
        ASSERT_EQ(level.use->caption, "put fuse") << "aimed at box " << i;
        level.pressE(3);
        EXPECT_TRUE(box.activated);
        EXPECT_EQ(fuse.transform().parent(), &box.transform()) << "the fuse sits in the box";
        EXPECT_FALSE(level.use->itemInHandScr);
    }
    level.frames(10);
    for (const auto& gate : side.room->gatesOf(side.side)) EXPECT_TRUE(gate->opened) << "the side opens";
}

// Share of the pixels in a box of the picture (x, y from the lower left) that
// are light and that are dark.
struct Contrast {
    float light = 0.0f;
    float dark = 0.0f;
};
Contrast contrastIn(const Image& image, int x0, int y0, int x1, int y1) {
    int light = 0;
    int dark = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = image.pixel(x, y);
            const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            light += l > 0.6f;
            dark += l < 0.15f;
            ++all;
        }
    }
    return {static_cast<float>(light) / static_cast<float>(all), static_cast<float>(dark) / static_cast<float>(all)};
}

TEST(ItemsScreenshot, LookingDownAtTheHeldMinimap) {
    ItemsLevel level(4, true);
    level.frames(150); // the cover has faded and the level message gone
    ASSERT_TRUE(level.player->itemObj) << "the player starts with the minimap";
    ASSERT_EQ(level.player->itemObj->name, "Minimap(Clone)");
    // Look down at the hand.
    const Vec3 below = level.eye() + level.player->transform().forward() * 0.12f - Vec3{0.0f, 1.0f, 0.0f};
    level.lookAt(below);
    level.frames(40);
    EXPECT_GT(level.player->Yrot, 80.0f);
    const Image picture = level.shoot();
    picture.writePng(outputFile("held_minimap.png"));
    // The map's screen is the bright patch in the middle of the view; on it the
    // rooms are drawn dark on white, and the marker in blue.
    int x0 = ItemsLevel::kWidth, y0 = ItemsLevel::kHeight, x1 = 0, y1 = 0;
    for (int y = ItemsLevel::kHeight / 4; y < ItemsLevel::kHeight * 3 / 4; ++y) {
        for (int x = ItemsLevel::kWidth / 4; x < ItemsLevel::kWidth * 3 / 4; ++x) {
            const Color c = picture.pixel(x, y);
            if (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.8f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    ASSERT_GT(x1 - x0, 60) << "the screen is large enough to read";
    ASSERT_GT(y1 - y0, 60);
    int drawn = 0; // clearly darker than the map's white: the rooms' rings
    int blue = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = picture.pixel(x, y);
            drawn += 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.55f;
            blue += c.b > c.r + 0.25f;
        }
    }
    EXPECT_GT(static_cast<float>(drawn) / static_cast<float>((x1 - x0) * (y1 - y0)), 0.1f) << "rooms drawn on the map";
    EXPECT_GE(blue, 4) << "the marker shows on the map";

    // Walked on into the next cell, the marker follows onto it.
    auto* device = level.player->itemObj->getComponent<MiniMap>();
    ASSERT_NE(device, nullptr);
    const mapGenerator::cell& start = *level.gen->startCell;
    const mapGenerator::cell& next = *start.connections.front();
    const Vec3 nextMiddle = level.gen->transform().position() + level.gen->cellPosition(next);
    const Vec3 p = level.player->transform().position();
    level.player->transform().setPosition(Vec3{nextMiddle.x, p.y, nextMiddle.z});
    level.gen->setEnable(next.X, next.Y, true);
    level.frames(5);
    const Vec3 marker = device->mapPosDisp->transform().localPosition();
    const Vec3 expected = MiniMap::markerPosition(next.X, next.Y, level.gen->mapSize);
    EXPECT_EQ(marker.x, expected.x);
    EXPECT_EQ(marker.y, expected.y);
}

TEST(ItemsScreenshot, TheUseCaptionOverAGlowingItem) {
    ItemsLevel level(4, true);
    level.frames(150);
    throwable* aimed = aimAtALooseItem(level);
    ASSERT_NE(aimed, nullptr);
    throwable& box = *aimed;
    const Image picture = level.shoot();
    picture.writePng(outputFile("use_caption.png"));
    EXPECT_EQ(level.use->caption, "take");
    EXPECT_EQ(level.use->text->text, "take") << "in the player's language";
    EXPECT_TRUE(box.objMaterial->isKeywordEnabled("_EMISSION"));
    // The caption's box sits in the lower right corner.
    const Contrast corner =
        contrastIn(picture, ItemsLevel::kWidth - 200, 30, ItemsLevel::kWidth - 40, 75);
    EXPECT_GT(corner.light, 0.02f) << "the caption's letters show";
}

} // namespace
} // namespace deeper
