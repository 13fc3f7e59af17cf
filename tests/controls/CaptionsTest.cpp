// Captions of the sounds that matter, in the level scene: a door locked shut
// next to the player is told, with its side, in the player's language; one
// across the level is not, and nothing is told with the setting off.
#include "TouchLevel.h"

#include "controls/Captions.h"
#include "level/AutomaticDoorScr.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

namespace deeper::controlstest {
namespace {

class LevelCaptions : public ::testing::Test {
protected:
    // The level in a language; its texts are read when the scene loads.
    void open(int32_t language) {
        LanguageData::loadLanguageID = language;
        level = std::make_unique<TouchLevel>(7, 1280, 720);
        // As the settings screen does; the level's settings read the stored choice (off).
        ASSERT_FALSE(GlobalSettings::captions);
        GlobalSettings::changeCaptions(true);
        EXPECT_EQ(Prefs::GetInt("captions", 0), 1) << "the choice is stored at once";
        level->frames(5);
        captions = level->scene().find("HUD/Caption line")->getComponent<Captions>();
        ASSERT_NE(captions, nullptr);
        doors = level->scene().findComponents<AutomaticDoorScr>();
        ASSERT_GE(doors.size(), 2u);
        const Vec3 eye = level->player->cam->transform().position();
        std::sort(doors.begin(), doors.end(), [eye](const AutomaticDoorScr* a, const AutomaticDoorScr* b) {
            return glm::length(a->transform().position() - eye) < glm::length(b->transform().position() - eye);
        });
    }
    void TearDown() override {
        level.reset();
        GlobalSettings::captions = false;
        LanguageData::loadLanguageID = -1;
    }
    // The player stands a step from the door, in the room it started in, looking
    // the way it looked.
    void standBeside(const AutomaticDoorScr& door) {
        testPlayer& p = *level->player;
        Vec3 at = door.transform().position();
        const Vec3 from = p.transform().position();
        Vec3 back = from - at;
        back.y = 0.0f;
        back = glm::length(back) > 1e-3f ? glm::normalize(back) : Vec3{0.0f, 0.0f, 1.0f};
        p.transform().setPosition(Vec3{at.x + back.x * 1.5f, from.y, at.z + back.z * 1.5f});
        // The captions' list of doors is fresh, and whatever the door did as the player
        // came (it may have opened) has been told and faded.
        level->frames(70 + static_cast<int>((captions->showTime + 1.0f) * 60.0f));
    }
    std::string shown() const { return level->scene().find("HUD/Caption line")->getComponent<ui::Label>()->text; }

    std::unique_ptr<TouchLevel> level;
    Captions* captions = nullptr;
    std::vector<AutomaticDoorScr*> doors;
};

TEST_F(LevelCaptions, ADoorLockedNextToThePlayerIsToldOneAcrossTheLevelIsNot) {
    ASSERT_NO_FATAL_FAILURE(open(0));
    AutomaticDoorScr& near = *doors.front();
    AutomaticDoorScr& far = *doors.back();
    standBeside(near);
    ASSERT_GT(glm::length(far.transform().position() - level->player->transform().position()),
              3.0f * captions->doorRange);
    ASSERT_EQ(captions->shownLine, "");

    far.BlockDoor(2.0f);
    level->frames(3);
    EXPECT_EQ(captions->shownLine, "") << "a door across the level is not heard";

    near.BlockDoor(10.0f); // shut until the end: opening again would be told too
    level->frames(2);
    const std::string expected = Captions::line(55, Captions::sideOf(*level->player, near.transform().position()));
    EXPECT_EQ(captions->shownLine, expected);
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(expected.rfind("A door locks shut, ", 0), 0u) << expected;
    level->frames(static_cast<int>((captions->showTime + 1.0f) * 60.0f));
    EXPECT_EQ(shown(), "") << "the line fades after its time";
}

TEST_F(LevelCaptions, CaptionsSpeakThePlayersLanguageAndStaySilentWhenOff) {
    ASSERT_NO_FATAL_FAILURE(open(1));
    AutomaticDoorScr& near = *doors.front();
    standBeside(near);
    near.BlockDoor(2.0f);
    level->frames(2);
    EXPECT_EQ(captions->shownLine.rfind("Дверь заблокирована, ", 0), 0u) << captions->shownLine;
    level->frames(420); // unblocked, perhaps opened again, and that told and faded
    ASSERT_FALSE(near.blocked);
    ASSERT_EQ(captions->shownLine, "");

    GlobalSettings::changeCaptions(false);
    EXPECT_EQ(Prefs::GetInt("captions", 1), 0);
    near.BlockDoor(1.0f);
    level->frames(2);
    EXPECT_EQ(captions->shownLine, "");
}

TEST(CaptionSides, APointIsAheadBehindLeftOrRightOfTheWayThePlayerFaces) {
    // Pure geometry on a bare player object: the body faces +z, its right is +x.
    Scene scene("sides");
    SceneObject& o = scene.create("Player");
    o.setActive(false);
    testPlayer& p = o.addComponent<testPlayer>();
    const struct {
        Vec3 point;
        Captions::Side side;
    } cases[] = {{{0, 0, 5}, Captions::Side::Ahead},
                 {{0, 0, -5}, Captions::Side::Behind},
                 {{5, 0, 1}, Captions::Side::Right},
                 {{-5, 0, -1}, Captions::Side::Left}};
    for (const auto& c : cases) EXPECT_EQ(Captions::sideOf(p, c.point), c.side) << c.point.x << " " << c.point.z;
}

} // namespace
} // namespace deeper::controlstest
