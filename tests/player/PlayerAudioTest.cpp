/*
 * Runs the player prefab in a PlayerWorld and checks its footsteps, paper rustles and lighter.
 * Some tests call the audio methods directly to control the arguments; others send keys through
 * the scripted input and let whole frames carry them to the player. The footstep tests read
 * stepClipId, the index into metalSteps of the clip last chosen, and stepDist, the counter toward
 * the next step. scoreAdd is static and outlives a world, so the test that changes it sets it back
 * to zero.
 */
#include "PlayerWorld.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "player/ItemSoundsLibrary.h"
#include "player/playerAudio.h"
#include "player/playerLighter.h"
#include "player/testPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace deeper {
namespace {

using playertest::PlayerWorld;

std::string clipOf(const AudioSource& source) { return source.clip() ? source.clip()->path() : ""; }

TEST(PlayerAudio, FootstepsNeverRepeatTheClipBeforeThem) {
    PlayerWorld world;
    world.settle();
    playerAudio& audio = *world.player().plAudio;
    // A no-repeat check alone would pass if two clips took turns, so the distinct indices are
    // gathered too and their number is compared with the list.
    std::set<int32_t> heard;
    int32_t previous = audio.stepClipId;
    for (int i = 0; i < 300; ++i) {
        audio.Step(1.0f);
        EXPECT_NE(audio.stepClipId, previous);
        previous = audio.stepClipId;
        heard.insert(previous);
    }
    EXPECT_EQ(heard.size(), audio.metalSteps.size()) << "every clip comes up";
}

TEST(PlayerAudio, TheFirstFootstepClipIsNeverTheFirstOfTheList) {
    PlayerWorld world;
    // A single frame without input keeps the first choice in place, before any walking could
    // replace it.
    world.run(1);
    const playerAudio& audio = *world.player().plAudio;
    EXPECT_NE(audio.stepClipId, 0);
    EXPECT_EQ(clipOf(*audio.audioPlayer), audio.metalSteps[static_cast<size_t>(audio.stepClipId)].path());
}

TEST(PlayerAudio, FootstepVolumeFollowsTheSpeedFactorButNeverDropsBelowThreeTenths) {
    PlayerWorld world;
    world.run(1);
    playerAudio& audio = *world.player().plAudio;
    struct Case {
        float moveCoef;
        float share; // of walkVolume
    };
    // The share is the larger of moveCoef and 0.3, with no cap at 1: 0.05 gives 0.3, while 1.7
    // stays 1.7.
    for (const Case c : {Case{0.05f, 0.3f}, Case{0.3f, 0.3f}, Case{0.8f, 0.8f}, Case{1.7f, 1.7f}}) {
        audio.Step(c.moveCoef);
        EXPECT_FLOAT_EQ(audio.audioPlayer->volume(), c.share * audio.walkVolume) << c.moveCoef;
        EXPECT_EQ(audio.stepDist, 0.0f);
    }
}

TEST(PlayerAudio, WalkingCountsTowardTheNextFootstepAndStandingDoesNot) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    playerAudio& audio = *p.plAudio;
    // Starting from a non-zero value matters: from zero, a counter that was reset would look the
    // same as one that was kept.
    audio.stepDist = 0.2f;
    world.run(30);
    EXPECT_EQ(audio.stepDist, 0.2f) << "standing still keeps the counter";
    world.input().keyDown(world.frame(), KeyCode::W);
    int steps = 0;
    int32_t clip = audio.stepClipId;
    for (int i = 0; i < 180; ++i) {
        world.run(1);
        // A step shows only as a changed index, which works because no clip follows itself.
        if (audio.stepClipId != clip) ++steps;
        clip = audio.stepClipId;
        EXPECT_LT(audio.stepDist, audio.distToStep + 0.05f);
    }
    // Three seconds of walking: the bob gives a step about every half second.
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 10);
}

TEST(ItemSounds, PapersPlayForLibraryZeroOnlyAndAMissingLibraryIsSilent) {
    PlayerWorld world;
    world.run(1);
    ItemSoundsLibrary& lib = *ItemSoundsLibrary::lib;
    // Asked for first, while the source is still silent; after a rustle, isPlaying could not tell
    // the two calls apart.
    ItemSoundsLibrary::PlayRandomSound(1);
    EXPECT_FALSE(lib.src->isPlaying());
    ItemSoundsLibrary::PlayRandomSound(0);
    EXPECT_TRUE(lib.src->isPlaying());
    EXPECT_NE(clipOf(*lib.src).find("paper_rustle"), std::string::npos);
    world.scene().destroy(lib.object());
    world.run(1);
    EXPECT_NO_THROW(ItemSoundsLibrary::PlayRandomSound(0));
    EXPECT_NO_THROW(world.player().IncreaseScore(5, true));
    EXPECT_EQ(testPlayer::scoreAdd, 5);
    testPlayer::scoreAdd = 0;
}

} // namespace
} // namespace deeper

namespace deeper {
namespace {

TEST(PlayerLighter, FLightsItWithAFlameAndASoundAndPutsItOut) {
    PlayerWorld world;
    world.settle();
    testPlayer& p = world.player();
    ASSERT_TRUE(p.lighter);
    EXPECT_FALSE(p.lighter->enabled()) << "the player starts with the lighter out";
    playerLighter& hand = *p.lighter->getComponent<playerLighter>();
    const AudioSource& click = *p.lighter->getComponent<AudioSource>();
    EXPECT_FALSE(hand.flame->activeSelf());

    world.input().tap(world.frame(), KeyCode::F);
    world.run(2);
    EXPECT_TRUE(p.lighter->enabled());
    EXPECT_TRUE(hand.flame->activeSelf()) << "a flame shows while it burns";
    EXPECT_NE(clipOf(click).find("lighter_on"), std::string::npos);
    EXPECT_TRUE(const_cast<AudioSource&>(click).isPlaying());

    world.input().tap(world.frame(), KeyCode::F);
    world.run(2);
    EXPECT_FALSE(p.lighter->enabled());
    EXPECT_FALSE(hand.flame->activeSelf());
    EXPECT_NE(clipOf(click).find("lighter_off"), std::string::npos);

    // Switched from elsewhere (the touch canvas's button), the flame follows.
    p.lighter->setEnabled(true);
    // No key is pressed here, so the flame has to follow the component's enabled state and not the
    // F key.
    world.run(1);
    EXPECT_TRUE(hand.flame->activeSelf());
}

} // namespace
} // namespace deeper
