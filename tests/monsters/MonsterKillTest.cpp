/*
 * Checks two ways a monster ends the player's hiding: killing a found player within reach, and
 * noticing a lit lighter from behind. Each case builds its own one-room world, so no suspicion or
 * death carries over. One frame runs before the state under test is set, and the outcome is read
 * from the log, the positions or the monster's behaviour.
 */
#include "MonsterFixture.h"

#include "monsters/darknessSpider.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using monstertest::MonsterWorld;

TEST(MonsterKill, AFoundPlayerWithinHalfAUnitDiesWhateverTheHeight) {
    struct Case {
        const char* what;
        bool found;
        // With the origin at 0.8, a y of -0.8 puts the feet at height 0. Only x and z decide:
        // (0.2, 3.0, 0.2) is 0.28 away horizontally and kills.
        Vec3 offset; // of the player's base point from the monster's origin
        bool dies;
        bool spider = false; // the spider, watched by the player it touches
    };
    const Case cases[] = {
        {"found, 0.4 away", true, {0.4f, -0.8f, 0.0f}, true},
        {"found, 0.3 away and 3 units above", true, {0.2f, 3.0f, 0.2f}, true},
        {"found, 0.6 away", true, {0.0f, -0.8f, 0.6f}, false},
        {"not found, 0.3 away", false, {0.3f, -0.8f, 0.0f}, false},
        {"the spider, found and watched, 0.4 away", true, {0.0f, -0.8f, -0.4f}, true, true},
        {"the spider, not found, 0.4 away", false, {0.0f, -0.8f, -0.4f}, false, true},
    };
    for (const Case& c : cases) {
        MonsterWorld w;
        w.home();
        w.playerBehaviour();
        const Vec3 at{10.0f, 0.8f, 10.0f};
        Monster& m = c.spider ? w.monster<darknessSpider>(at, "Stalker") : w.monster(at, "Stalker");
        w.frames(1);
        // Measured from where the monster is now, since it may have walked during the first frame.
        w.placePlayer(m.transform().position() + c.offset);
        if (c.found) m.playerFounded();
        // Captures from here on, so the count covers just the one frame in which the kill must
        // happen.
        LogCapture log;
        w.frames(1);
        EXPECT_EQ(log.count("Player died: Killed by Stalker"), c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(glm::length(w.player->transform().position() - m.transform().position()) > 100.0f, c.dies)
            << c.what << ": the dead player is parked out of the level";
    }
}

TEST(MonsterSight, ALitLighterShiningOnTheMonsterGivesThePlayerAwayFromBehind) {
    for (const bool lit : {true, false}) {
        MonsterWorld w;
        w.home();
        testPlayer& p = w.playerBehaviour();
        Monster& m = w.monster(Vec3{10.0f, 0.8f, 10.0f});
        // Three units is beyond the two-unit hearing range, so noticing has to come from the
        // light.
        w.placePlayer(Vec3{10.0f, 0.3f, 7.0f}); // 3 units behind, the lighter pointing at its back
        w.frames(1);
        p.lighter->setEnabled(lit);
        int frames = 0;
        // The unlit case runs all 180 frames, three seconds, without being noticed.
        while (m.behaviour == 0 && frames < 180) {
            w.frames(1);
            ++frames;
        }
        EXPECT_EQ(m.behaviour == 1, lit) << (lit ? "lit" : "unlit");
        if (lit) {
            // Thirty frames are half a second, enough for about 7 suspicion at that rate.
            EXPECT_LT(frames, 30) << "0.14 of the lighter on it: 14 suspicion a second";
        }
    }
}

} // namespace
} // namespace deeper
