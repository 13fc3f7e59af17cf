// The two monsters as the game ships them: generated meshes on every part, eyes
// that glow, their sounds, a gait over their limbs and behaviour data that fits
// their bodies.
#include "app/Registration.h"
#include "monsters/Monster.h"
#include "monsters/MonsterGait.h"
#include "monsters/darknessSpider.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Prefab.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

struct MonsterContent : ::testing::Test {
    static void SetUpTestSuite() {
        Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
        Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
        registerAllTypes();
    }
    SceneObject& spawn(const std::string& path) { return Instantiate(*Assets::load<Prefab>(path), scene); }
    Scene scene{"content"};
};

TEST_F(MonsterContent, BothMonstersAreGeneratedMeshesWithGlowingEyesSoundsAndAGait) {
    struct Case {
        const char* path;
        size_t limbs;
        const char* loop;
    };
    for (const Case& c : {Case{"prefabs/monsters/stalker.json", 6, "sounds/monster_breath_loop.ogg"},
                          Case{"prefabs/monsters/darkness_spider.json", 8, "sounds/spider_loop.ogg"}}) {
        SceneObject& m = spawn(c.path);
        EXPECT_EQ(m.tag, "entity") << c.path << ": the doors open for it";
        EXPECT_FALSE(Layers::collide(m.layer, m.layer)) << c.path << ": monsters pass through one another";
        EXPECT_TRUE(Layers::collide(m.layer, Layers::kDefault)) << c.path << ": but not through walls";
        const Monster* brain = m.getComponent<Monster>();
        ASSERT_NE(brain, nullptr) << c.path;
        EXPECT_FALSE(brain->monsterName.empty());
        EXPECT_TRUE(brain->head && brain->navRaycaster && brain->changeDestination) << c.path;
        EXPECT_GT(brain->moveSpeed, 0.5f);
        const CharacterBody* body = m.getComponent<CharacterBody>();
        ASSERT_NE(body, nullptr);
        // It reaches a player (a capsule of radius 0.3 and skin 0.04) to within the
        // kill distance of 0.5.
        EXPECT_LT(body->radius() + body->skinWidth() + 0.34f, Monster::kKillDistance) << c.path;
        // No gravity: the origin's height above a waypoint keeps the body just clear of
        // the floor, and of a doorway's threshold a few millimetres high.
        const float rest = body->height() * 0.5f + body->skinWidth();
        EXPECT_GT(brain->heigth, rest + 0.02f) << c.path;
        EXPECT_LT(brain->heigth, rest + 0.1f) << c.path;

        size_t triangles = 0, glowing = 0;
        for (MeshRenderer* r : m.getComponentsInChildren<MeshRenderer>(true)) {
            ASSERT_TRUE(r->mesh) << c.path << ": " << r->object().name;
            EXPECT_NE(r->mesh.path().rfind("meshes/monsters/", 0), std::string::npos)
                << c.path << ": " << r->object().name << " is a generated mesh";
            triangles += r->mesh->indices().size() / 3;
            for (const auto& mat : r->sharedMaterials()) glowing += mat && mat->isKeywordEnabled("_EMISSION");
        }
        EXPECT_GT(triangles, 3000u) << c.path;
        EXPECT_GE(glowing, 1u) << c.path << ": eyes that glow in the dark";

        const AudioSource* voice = m.getComponent<AudioSource>();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->clipRef().path(), c.loop);
        EXPECT_TRUE(voice->loop());
        EXPECT_EQ(voice->spatialBlend(), 1.0f) << "heard from where it is";

        const MonsterGait* gait = m.getComponent<MonsterGait>();
        ASSERT_NE(gait, nullptr);
        EXPECT_EQ(gait->limbs.size(), c.limbs);
        for (const auto& limb : gait->limbs) EXPECT_TRUE(limb) << c.path;
    }
    EXPECT_NE(spawn("prefabs/monsters/darkness_spider.json").getComponent<darknessSpider>(), nullptr);
}

} // namespace
} // namespace deeper
