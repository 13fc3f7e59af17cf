#include "ItemBench.h"

#include "lighting/LightScr.h"
#include "objects/throwable.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Light.h"

#include <algorithm>

namespace deeper::objecttest {
namespace {

using Throwable = ItemBench;

// Both conditions are needed: a kinematic body alone does not show that the settle timer has been
// switched off. A freshly made loose item is not kinematic, so this stays false until it has
// settled.
bool frozen(const throwable& t) { return t.rig->isKinematic() && !t.timerSwitch; }

TEST_F(Throwable, ALandedItemSettlesFreezesAndFilesItselfUnderTheRoomItLiesIn) {
    // Cells are 10 units wide and centred on multiples of 10, so x = 12 falls in column 1 and z =
    // 3 in row 0. That makes room(1, 0) the expected parent below.
    throwable& box = item("Box", Vec3{12.0f, 1.0f, 3.0f});
    box.transform().setParent(&room(0, 0).transform()); // filed wrongly on purpose
    frames(1);
    EXPECT_FALSE(box.timerSwitch) << "not watched before its first contact";
    const int settled = framesUntil([&] { return frozen(box); });
    // framesUntil gives -1 when its limit runs out, so testing for more than 0 catches a timeout
    // as well.
    ASSERT_GT(settled, 0) << "it never came to rest";
    EXPECT_EQ(box.transform().parent(), &room(1, 0).transform());
    EXPECT_EQ(box.touchesInt, 0);
    EXPECT_FALSE(box.affected);
    EXPECT_EQ(box.rig->collisionDetection(), CollisionDetection::Discrete);
    ASSERT_NE(box.src->clip(), nullptr) << "the landing sounded";
    // The comparison after 30 more frames is exact, which holds because a kinematic body is not
    // moved by gravity or contacts.
    const Vec3 rest = box.transform().position();
    frames(30);
    EXPECT_EQ(box.transform().position(), rest) << "frozen items stay put";
}

TEST_F(Throwable, AnItemInTheAirKeepsItsTimerAndFollowsTheRoomsBelow) {
    // Starting frozen keeps the item at its height while buffedPhysics is set and the first frame
    // runs; the fall begins at startTimer.
    throwable& box = item("Box", Vec3{4.0f, 6.0f, 1.0f}, true);
    box.buffedPhysics = true;
    frames(1);
    box.startTimer();
    EXPECT_EQ(box.rig->collisionDetection(), CollisionDetection::Continuous);
    // At 12 units per second for 0.4 s the item travels about 4.8 units, from x = 4 to about 8.8.
    // That crosses the border between columns 0 and 1 at x = 5 while it drops less than one unit.
    box.rig->setVelocity(Vec3{12.0f, 0.0f, 0.0f});
    frames(20); // 0.4 s: past x = 5, still high above the floor
    ASSERT_GT(box.transform().position().y, 3.0f);
    ASSERT_GT(box.transform().position().x, 6.0f);
    // The timer still holds its full starting value, so the countdown does not run while nothing
    // is touched, even though the item is being watched.
    EXPECT_EQ(box.timer, throwable::kSettleTime);
    EXPECT_TRUE(box.timerSwitch);
    EXPECT_EQ(box.transform().parent(), &room(1, 0).transform());
}

TEST_F(Throwable, ThePlayerStartsTheTimerButNeverCountsAsAContactNorSounds) {
    // The block is one unit high and centred at 0.5, so its top is at 1.0. An item 0.4 high lying
    // on it has its centre at 1.2, the height expected below.
    SceneObject& player = block("Player", Vec3{3.0f, 0.5f, 3.0f}, Vec3{1.0f, 1.0f, 1.0f});
    throwable& box = item("Box", Vec3{3.0f, 1.6f, 3.0f});
    ASSERT_GT(framesUntil([&] { return box.timerSwitch; }), 0) << "landing on the player wakes it";
    // 200 frames are 4 s, and the timer must still be full after them.
    frames(200);
    EXPECT_NEAR(box.transform().position().y, 1.2f, 0.05f) << "it lies on the player";
    EXPECT_EQ(box.touchesInt, 0);
    EXPECT_TRUE(box.timerSwitch) << "resting on the player only, it never settles";
    EXPECT_EQ(box.timer, throwable::kSettleTime);
    EXPECT_EQ(box.src->clip(), nullptr) << "no impact sound";
    EXPECT_EQ(player.name, "Player");
}

TEST_F(Throwable, TheFirstImpactAfterBeingSwitchedOffWhileFallingIsSilent) {
    throwable& box = item("Box", Vec3{3.0f, 2.0f, 3.0f}, true);
    frames(1);
    box.startTimer();
    // The item is a child of this room, as (3, 3) lies in cell (0, 0), so hiding the room switches
    // the item off too. That sets soundLocker, and the next contact uses it up.
    room(0, 0).setActive(false); // the room hides while the item falls
    EXPECT_TRUE(box.soundLocker);
    frames(3);
    room(0, 0).setActive(true);
    ASSERT_GT(framesUntil([&] { return box.touchesInt > 0; }), 0);
    EXPECT_EQ(box.src->clip(), nullptr) << "the landing after the switch is silent";
    EXPECT_FALSE(box.soundLocker) << "later impacts sound again";
}

TEST_F(Throwable, AnImpactWhileTheLastSoundPlaysIsSilent) {
    throwable& box = item("Box", Vec3{3.0f, 0.5f, 3.0f}, true);
    frames(1);
    // The clip has to outlast the short drop of 0.3 units. The landing must then find the source
    // busy and leave its clip pointer unchanged.
    box.src->setClip(ItemBench::clip(5.0));
    box.src->play();
    const AudioClip* playing = box.src->clip();
    box.startTimer();
    ASSERT_GT(framesUntil([&] { return box.touchesInt > 0; }), 0);
    EXPECT_EQ(box.src->clip(), playing) << "the sound on show goes on";
}

TEST_F(Throwable, LiftingTheLowestOfAStackWakesTheOthersEachOnce) {
    // The boxes are 0.4 high with centres 0.42 apart, which leaves gaps of 0.02. Each upper box
    // therefore drops onto the one below and registers a real contact before it freezes.
    throwable& low = item("Low", Vec3{3.0f, 0.2f, 3.0f});
    throwable& mid = item("Mid", Vec3{3.0f, 0.62f, 3.0f});
    throwable& top = item("Top", Vec3{3.0f, 1.04f, 3.0f});
    ASSERT_GT(framesUntil([&] { return frozen(low) && frozen(mid) && frozen(top); }), 0);
    // Counts entries instead of testing for presence, because a touch list can hold the same item
    // more than once.
    auto lists = [](const throwable& a, const throwable& b) {
        return std::count_if(a.touches.begin(), a.touches.end(),
                             [&](const Ref<throwable>& t) { return t.get() == &b; });
    };
    EXPECT_GE(lists(low, mid), 1) << "items that lean on each other know it";
    EXPECT_GE(lists(mid, top), 1);
    EXPECT_EQ(lists(low, top), 0);

    // Low and top do not list each other, so top can be woken only through mid. The call has to
    // pass along the chain, not just to direct neighbours.
    low.affect(true); // the player lifts it
    EXPECT_TRUE(low.rig->isKinematic()) << "the lifted item itself is not simulated";
    EXPECT_FALSE(low.timerSwitch);
    EXPECT_TRUE(low.touches.empty());
    for (throwable* woken : {&mid, &top}) {
        EXPECT_TRUE(woken->timerSwitch) << woken->name();
        EXPECT_FALSE(woken->rig->isKinematic()) << woken->name();
        EXPECT_TRUE(woken->affected) << woken->name();
    }
    // 0.05 serves as a marker. If a further affect call restarted the timer, the value would be
    // replaced; the affected flag already set on both items prevents that.
    top.timer = 0.05f;
    mid.affect(false);
    top.affect(false);
    EXPECT_EQ(top.timer, 0.05f) << "woken once, not again in the same chain";
}

TEST_F(Throwable, TwoItemsThatTouchedAndSeparatedStillListEachOtherOnce) {
    // The lower item is frozen and its top is at 0.4, while the upper one starts with its
    // underside at 0.5, so they meet after a fall of 0.1.
    throwable& under = item("Under", Vec3{3.0f, 0.2f, 3.0f}, true);
    throwable& over = item("Over", Vec3{3.0f, 0.7f, 3.0f});
    ASSERT_GT(framesUntil([&] { return over.touchesInt > 0; }), 0);
    // While the two touch, each list has two entries. Parting takes away one, and the one left is
    // what lets a later affect reach a neighbour that has moved slightly apart.
    EXPECT_EQ(under.touches.size(), 2u);
    EXPECT_EQ(over.touches.size(), 2u);
    // The upward push breaks the contact, and the wait ends on the first frame without one, before
    // the item can fall back and add entries again.
    over.rig->setVelocity(Vec3{0.0f, 4.0f, 0.0f});
    ASSERT_GT(framesUntil([&] { return over.touchesInt == 0; }), 0);
    EXPECT_EQ(under.touches.size(), 1u);
    EXPECT_EQ(over.touches.size(), 1u);
}

struct LampCase {
    bool unbreakable;
    bool lightAfter;
};

class ThrowableOnLamps : public ItemBench, public ::testing::WithParamInterface<LampCase> {};

TEST_P(ThrowableOnLamps, AnImpactBreaksALampUnlessItIsUnbreakable) {
    LightScr& lamp = this->lamp(Vec3{3.0f, 2.0f, 3.0f}, GetParam().unbreakable);
    throwable& box = item("Box", Vec3{3.0f, 2.6f, 3.0f});
    ASSERT_GT(framesUntil([&] { return box.touchesInt > 0; }), 0);
    EXPECT_EQ(lamp.lighter->enabled(), GetParam().lightAfter);
    // A source with no clip shows that no breaking sound was chosen, so one expected value covers
    // both the light and the sound.
    EXPECT_EQ(lamp.src->clip() != nullptr, !GetParam().lightAfter) << "a breaking sound for a broken lamp";
}

INSTANTIATE_TEST_SUITE_P(Lamps, ThrowableOnLamps, ::testing::Values(LampCase{false, false}, LampCase{true, true}));

TEST_F(Throwable, ADocumentCountsTowardsTheLevelsCollectiblesAndGlowsYellow) {
    // The counter is static and may already have been raised by other tests, so the check is on
    // the difference.
    const int before = mapGenerator::collectiblesOnLevel;
    SceneObject& sheet = scene->create("Memo");
    sheet.setActive(false); // as a copy is made: whole before it wakes
    auto& doc = sheet.addComponent<throwable>();
    doc.document = true;
    // Activation is the point where the item counts itself and takes its glow. The document flag
    // must be set by then, or it would wake as an ordinary item.
    sheet.setActive(true);
    EXPECT_EQ(mapGenerator::collectiblesOnLevel, before + 1);
    EXPECT_EQ(doc.emissionColor, throwable::kDocumentGlow);
}

} // namespace
} // namespace deeper::objecttest
