// Items in the level the game builds, handled as a person does: aiming with the
// mouse and pressing E. Taking, putting down and throwing a loose item; fitting
// fuses into a gate room's boxes until its side opens; and two pictures: the
// held minimap and the use caption over a glowing item.
#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/fuzeBox.h"
#include "level/mapGenerator.h"
#include "objects/MiniMap.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"
#include "scenes/PlayedLevel.h"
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
throwable* aimAtALooseItem(PlayedLevel& level) {
    for (throwable* t : looseItemsIn(*level.gen->startCell->connectedRoom)) {
        level.standBefore(t->object(), 0.9f);
        level.lookAt(t->transform().position());
        level.frames(2);
        if (level.use->loockingAt.get() == &t->object()) return t;
    }
    return nullptr;
}

TEST(ItemsInTheLevel, TakePutDownTakeAgainAndThrow) {
    PlayedLevel level(4, PlayedLevel::Drawing::None, "items_level_prefs.txt");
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
            if (o.name == useButton::kFuseName && !(o.parent() && o.parent()->getComponent<fuzeBox>()))
                out.push_back(t);
        }
    }
    return out;
}

TEST(ItemsInTheLevel, FusesTakenToTheBoxesOpenTheGateSideWhenTheLastIsIn) {
    PlayedLevel level(4, PlayedLevel::Drawing::None, "items_level_prefs.txt");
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
    PlayedLevel level(4, PlayedLevel::Drawing::WithInterface, "items_level_prefs.txt");
    level.frames(150); // the cover has faded and the level message gone
    ASSERT_TRUE(level.player->itemObj) << "the player starts with the minimap";
    ASSERT_EQ(level.player->itemObj->name, "Minimap(Clone)");
    // Look down at the hand.
    const Vec3 below = level.eye() + level.player->transform().forward() * 0.12f - Vec3{0.0f, 1.0f, 0.0f};
    level.lookAt(below);
    level.frames(40);
    EXPECT_GT(level.player->Yrot, 80.0f);
    const Image picture = level.shoot();
    picture.writePng(PlayedLevel::outputFile("held_minimap.png"));
    // The map's screen is the bright patch in the middle of the view; on it the
    // rooms are drawn dark on white, and the marker in blue.
    int x0 = PlayedLevel::kWidth, y0 = PlayedLevel::kHeight, x1 = 0, y1 = 0;
    for (int y = PlayedLevel::kHeight / 4; y < PlayedLevel::kHeight * 3 / 4; ++y) {
        for (int x = PlayedLevel::kWidth / 4; x < PlayedLevel::kWidth * 3 / 4; ++x) {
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
    PlayedLevel level(4, PlayedLevel::Drawing::WithInterface, "items_level_prefs.txt");
    level.frames(150);
    throwable* aimed = aimAtALooseItem(level);
    ASSERT_NE(aimed, nullptr);
    throwable& box = *aimed;
    const Image picture = level.shoot();
    picture.writePng(PlayedLevel::outputFile("use_caption.png"));
    EXPECT_EQ(level.use->caption, "take");
    EXPECT_EQ(level.use->text->text, "take") << "in the player's language";
    EXPECT_TRUE(box.objMaterial->isKeywordEnabled("_EMISSION"));
    // The caption's box sits in the lower right corner.
    const Contrast corner = contrastIn(picture, PlayedLevel::kWidth - 200, 30, PlayedLevel::kWidth - 40, 75);
    EXPECT_GT(corner.light, 0.02f) << "the caption's letters show";
}

} // namespace
} // namespace deeper
