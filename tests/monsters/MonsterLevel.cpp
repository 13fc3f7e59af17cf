#include "MonsterLevel.h"

#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "lighting/LightScr.h"
#include "monsters/Monster.h"
#include "monsters/darknessSpider.h"
#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "player/testPlayer.h"

#include <algorithm>
#include <string>

namespace deeper::monstertest {

MonsterLevel::MonsterLevel(uint32_t seed, int level, const std::string& prefsName)
    : PlayedLevel(seed, Drawing::None, prefsName, level) {
    for (const auto& m : gen->monster) monsters.push_back(m->getComponent<Monster>());
}

Monster* monsterOnItsWay(MonsterLevel& level, bool spider) {
    Monster* found = nullptr;
    for (Monster* candidate : level.monsters) {
        if (!found && (dynamic_cast<darknessSpider*>(candidate) != nullptr) == spider) found = candidate;
    }
    if (!found) return nullptr;
    for (int f = 0; f < 600 && (found->way.size() < 2 || found->counter > 0); ++f) level.frames(1);
    return found;
}

std::unique_ptr<MonsterLevel> levelWith(bool spider, uint32_t seed, int level, const std::string& prefsName) {
    for (;; ++seed) {
        auto run = std::make_unique<MonsterLevel>(seed, level, prefsName);
        for (Monster* m : run->monsters) {
            if ((dynamic_cast<darknessSpider*>(m) != nullptr) == spider) return run;
        }
    }
}

void standInItsWay(MonsterLevel& level, const Monster& m) {
    if (m.way.size() < 2) throw GameError("the monster has no route to stand on");
    const Vec3 door = m.way.back();
    const Vec3 before = m.way[m.way.size() - 2];
    level.putPlayer(before + (door - before) * 0.5f + Vec3{0.0f, 0.2f, 0.0f});
    level.player->lighter->setEnabled(true);
}

namespace {

// Horizontal distance from p to the segment a-b.
float toSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec2 ap{p.x - a.x, p.z - a.z};
    const Vec2 ab{b.x - a.x, b.z - a.z};
    const float along = glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * along);
}

// How far p lies from every way through the room: its points and the links between them.
float fromEveryRoute(const WayPoints& room, Vec3 p) {
    float nearest = 1e9f;
    for (const auto& a : room.points) {
        for (const WayPoints::point* b : a->connections) nearest = std::min(nearest, toSegment(p, a->pos, b->pos));
        nearest = std::min(nearest, toSegment(p, a->pos, a->pos));
    }
    return nearest;
}

// The strongest light the lamps of a room and of the rooms around it could give
// a point, shown or not: the lamps light through walls, and a neighbour is shown
// as soon as a door to it opens.
float lampLightAround(const mapGenerator& gen, IVec2 cell, Vec3 p) {
    float most = 0.0f;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const mapGenerator::cell* c = gen.cellAt(cell.x + dx, cell.y + dy);
            if (!c || !c->connectedRoom) continue;
            for (LightScr* lamp : c->connectedRoom->getComponentsInChildren<LightScr>(true)) {
                if (lamp->lighter) most = std::max(most, LightDrawOptimizer::checkPointLighteness(*lamp->lighter, p));
            }
        }
    }
    return most;
}

} // namespace

float hideInADarkCorner(MonsterLevel& level, const Monster& m) {
    constexpr float kPlayerCentre = 0.9f; // the player's position above the floor
    constexpr float kDarkness = 0.1f;     // a lamp's share that still reads as darkness
    if (m.path.empty()) throw GameError("the monster has no chain of rooms");
    WayPoints& room = *m.path.at(static_cast<size_t>(std::max(m.pathCounter - 1, 0)));
    const Vec3 centre = room.transform().position();
    const IVec2 cell = level.gen->positionToCell(centre);
    // A lamp lights all below it, walls or not, while its room is shown, and the rooms
    // around are shown as their doors open: their lamps go out too.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const mapGenerator::cell* around = level.gen->cellAt(cell.x + dx, cell.y + dy);
            if (!around || !around->connectedRoom) continue;
            for (LightScr* lamp : around->connectedRoom->getComponentsInChildren<LightScr>(true)) lamp->SwitchOff();
        }
    }
    level.gen->cellAt(cell.x, cell.y)->enabl(true); // its walls and furniture in the physics world
    Vec3 corner = centre;
    float farthest = 0.0f;
    // Every free spot of the room on a grid, where the player's body fits.
    for (float x = -4.4f; x <= 4.41f; x += 0.4f) {
        for (float z = -4.4f; z <= 4.41f; z += 0.4f) {
            const Vec3 spot = centre + Vec3{x, 0.0f, z};
            const float away = fromEveryRoute(room, spot);
            if (away <= farthest) continue;
            const uint32_t solid = Layers::bit(Layers::kDefault);
            if (!Physics::overlapSphere(spot + Vec3{0.0f, 0.5f, 0.0f}, 0.45f, solid).empty() ||
                !Physics::overlapSphere(spot + Vec3{0.0f, 1.3f, 0.0f}, 0.45f, solid).empty()) {
                continue;
            }
            // Inside the room: a floor under it.
            if (!Physics::raycast(spot + Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, 1.5f, solid)) continue;
            // Dark, as the light meter would tell: no lamp gives it more than darkness.
            if (lampLightAround(*level.gen, cell, spot + Vec3{0.0f, kPlayerCentre, 0.0f}) > kDarkness) continue;
            farthest = away;
            corner = spot;
        }
    }
    level.putPlayer(corner + Vec3{0.0f, 0.2f, 0.0f});
    // As if the player had walked there: the rooms it passed are hidden again.
    for (mapGenerator::cell* c : level.gen->roomsField) {
        if (std::abs(c->X - cell.x) > 1 || std::abs(c->Y - cell.y) > 1) c->enabl(false);
    }
    level.player->lighter->setEnabled(false);
    return farthest;
}

StuckWatch::StuckWatch(const std::vector<Monster*>& monsters) {
    for (Monster* m : monsters) {
        Watched w;
        w.monster = m;
        w.anchor = m->transform().position();
        watched_.push_back(w);
    }
}

void StuckWatch::frame(float dt) {
    for (Watched& w : watched_) {
        const Vec3 at = w.monster->transform().position();
        const Vec2 moved{at.x - w.anchor.x, at.z - w.anchor.z};
        // A spider the player watches from behind a wall stands still by design.
        const auto* spider = dynamic_cast<const darknessSpider*>(w.monster);
        const bool wandering = w.monster->behaviour == 0 && !(spider && spider->frozen);
        if (wandering) w.wanderedSeconds += dt;
        if (!wandering || glm::length(moved) > kStillRadius) {
            w.anchor = at;
            w.stillFor = 0.0f;
            continue;
        }
        w.stillFor += dt;
        w.longestStill = std::max(w.longestStill, w.stillFor);
        if (w.stillFor > kStuckSeconds && !w.stuck) {
            w.stuck = true;
            w.stuckAt = at;
        }
    }
}

int StuckWatch::stuckCount() const {
    return static_cast<int>(std::count_if(watched_.begin(), watched_.end(), [](const Watched& w) { return w.stuck; }));
}

} // namespace deeper::monstertest
