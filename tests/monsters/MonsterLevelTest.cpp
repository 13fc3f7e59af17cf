// The monsters in the level the game builds: they catch a lit player standing in
// their way and walk past one who keeps still in a dark corner.
#include "app/Registration.h"
#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "monsters/Monster.h"
#include "monsters/darknessSpider.h"
#include "platform/core/Errors.h"
#include "navigation/WayPoints.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace deeper {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The level scene as the game runs it, headless, at a fixed 1/60 s.
class MonsterLevel {
public:
    explicit MonsterLevel(uint32_t seed) : input_(std::make_shared<ScriptedInput>()) {
        static bool prepared = false;
        if (!prepared) {
            prepared = true;
            Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
            Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
            registerAllTypes();
        }
        const auto prefs = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "monsters" / "prefs.txt";
        std::filesystem::create_directories(prefs.parent_path());
        std::filesystem::remove(prefs);
        Prefs::setFile(prefs);
        Time::reset();
        Input::reset();
        Input::install(input_);
        AudioEngine::start(AudioEngine::Options{false, {}});
        mapGenerator::difficulty = 0;
        Random::initState(seed);
        scene_ = loadSceneFile("scenes/level.json");
        FrameHooks hooks;
        hooks.pollInput = [] { Input::update(Time::deltaTime()); };
        hooks.physicsStep = [this](float dt) { physics_.step(dt); };
        hooks.render = [] { AudioEngine::update(); };
        hooks.scene = [this] { return scene_.get(); };
        loop_ = std::make_unique<FrameLoop>(hooks);
        frames(1); // the generator builds the level in its first update
        gen = scene_->find("Map")->getComponent<mapGenerator>();
        player = gen->player->getComponent<testPlayer>();
        for (const auto& m : gen->monster) monsters.push_back(m->getComponent<Monster>());
    }
    ~MonsterLevel() {
        loop_.reset();
        scene_.reset();
        Scene::setActive(nullptr);
        AudioEngine::shutdown();
        Input::install(nullptr);
        Input::reset();
    }
    MonsterLevel(const MonsterLevel&) = delete;
    MonsterLevel& operator=(const MonsterLevel&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) loop_->runFrame(kFrame);
    }
    bool playerAlive() const { return player->enabled(); }
    // Puts the player at a place of the level with its room shown, as if it had walked there.
    void putPlayer(Vec3 at) {
        const IVec2 c = gen->positionToCell(at);
        gen->cellAt(c.x, c.y)->enabl(true);
        player->transform().setPosition(at);
    }

    mapGenerator* gen = nullptr;
    testPlayer* player = nullptr;
    std::vector<Monster*> monsters;

private:
    PhysicsWorld physics_;
    std::shared_ptr<ScriptedInput> input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
};

// Waits until the first stalker (the spider hides from a player who watches it) has
// planned its way to a door, then returns it.
Monster& monsterOnItsWay(MonsterLevel& level) {
    Monster* stalker = nullptr;
    for (Monster* candidate : level.monsters) {
        if (!stalker && !dynamic_cast<darknessSpider*>(candidate)) stalker = candidate;
    }
    if (!stalker) throw GameError("the level has no stalker");
    Monster& m = *stalker;
    for (int f = 0; f < 600 && (m.way.size() < 2 || m.counter > 0); ++f) level.frames(1);
    return m;
}

// The first level from seed 5 on that has a stalker among its monsters.
std::unique_ptr<MonsterLevel> levelWithAStalker() {
    for (uint32_t seed = 5;; ++seed) {
        auto level = std::make_unique<MonsterLevel>(seed);
        for (Monster* m : level->monsters) {
            if (!dynamic_cast<darknessSpider*>(m)) return level;
        }
    }
}

TEST(MonstersInTheLevel, FindAndKillALitPlayerStandingInTheirWay) {
    auto played = levelWithAStalker();
    MonsterLevel& level = *played;
    Monster& m = monsterOnItsWay(level);
    ASSERT_GE(m.way.size(), 2u);
    // On its route, a few steps short of the door it is heading for, lighter lit.
    const Vec3 door = m.way.back();
    const Vec3 before = m.way[m.way.size() - 2];
    level.putPlayer(before + (door - before) * 0.5f + Vec3{0.0f, 0.2f, 0.0f});
    level.player->lighter->setEnabled(true);
    LogCapture log;
    int frames = 0;
    while (level.playerAlive() && frames < 60 * 60) {
        level.frames(1);
        ++frames;
    }
    EXPECT_FALSE(level.playerAlive()) << "a minute standing lit in its way";
    EXPECT_EQ(log.count("Player died: Killed by " + m.monsterName), 1);
    std::printf("a lit player in the way was killed after %.1f s\n", frames * kFrame);
}

TEST(MonstersInTheLevel, WalkPastAPlayerKeepingStillInADarkCorner) {
    auto played = levelWithAStalker();
    MonsterLevel& level = *played;
    Monster& m = monsterOnItsWay(level);
    ASSERT_GE(m.path.size(), 2u) << "a monster on its way to another room";
    // The next room of its chain: its lamps out, the player in the corner farthest
    // from the route the monster will take through it.
    WayPoints& room = *m.path.at(static_cast<size_t>(std::max(m.pathCounter - 1, 0)));
    for (LightScr* lamp : room.getComponentsInChildren<LightScr>(true)) lamp->SwitchOff();
    const Vec3 centre = room.transform().position();
    Vec3 corner = centre;
    float farthest = 0.0f;
    for (const Vec3 c : {Vec3{3.6f, 0, 3.6f}, Vec3{-3.6f, 0, 3.6f}, Vec3{3.6f, 0, -3.6f}, Vec3{-3.6f, 0, -3.6f}}) {
        float nearest = 1e9f;
        for (const auto& p : room.points) nearest = std::min(nearest, glm::length(Vec2{p->pos.x - centre.x - c.x, p->pos.z - centre.z - c.z}));
        if (nearest > farthest) {
            farthest = nearest;
            corner = centre + c;
        }
    }
    ASSERT_GT(farthest, 1.0f);
    level.putPlayer(corner + Vec3{0.0f, 0.2f, 0.0f});
    float closest = 1e9f;
    bool cameThrough = false;
    const IVec2 hideout = level.gen->positionToCell(level.player->transform().position());
    for (int f = 0; f < 60 * 60; ++f) {
        level.frames(1);
        const Vec3 d = m.transform().position() - level.player->transform().position();
        closest = std::min(closest, glm::length(Vec2{d.x, d.z}));
        cameThrough = cameThrough || level.gen->positionToCell(m.transform().position()) == hideout;
    }
    EXPECT_TRUE(level.playerAlive());
    EXPECT_EQ(m.behaviour, 0) << "it never noticed the player";
    EXPECT_TRUE(cameThrough) << "it came through the player's room";
    EXPECT_GT(closest, 2.0f);
    std::printf("a still player in the dark survived a minute; the monster passed %.1f units away\n", closest);
}

} // namespace
} // namespace deeper
