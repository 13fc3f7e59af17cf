// Route planning between rooms: the operations of the level generator that the
// monsters use to cross the level. They read the finished grid and its graphs.
#include "level/mapGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

#include <string>

namespace deeper {

std::optional<mapGenerator::RoomChain> mapGenerator::CalculateWay(cell& from, cell& to) const {
    auto graphOf = [](const cell& c) { return c.navigationPoints; };
    if (from.X == to.X && from.Y == to.Y) return RoomChain{graphOf(from)};

    // A breadth-first search over the connections. A cell counts as seen from the
    // moment it is queued (the open queue and the closed list together), and the
    // target is taken the first time it shows up as a neighbour.
    const size_t side = space.size();
    auto seenIndex = [side](const cell& c) { return static_cast<size_t>(c.X) * side + static_cast<size_t>(c.Y); };
    std::vector<uint8_t> seen(side * side, 0);
    std::vector<std::shared_ptr<navCell>> open;
    size_t head = 0;
    auto current = std::make_shared<navCell>(&from);
    if (seenIndex(from) < seen.size()) seen[seenIndex(from)] = 1;
    while (true) {
        for (cell* m : current->inCell->connections) {
            if (m->X == to.X && m->Y == to.Y) {
                RoomChain chain{graphOf(*m)};
                for (const navCell* n = current.get(); n; n = n->prev.get()) chain.push_back(graphOf(*n->inCell));
                return RoomChain(chain.rbegin(), chain.rend());
            }
            const size_t at = seenIndex(*m);
            if (at >= seen.size() || seen[at]) continue;
            seen[at] = 1;
            auto node = std::make_shared<navCell>(m);
            node->prev = current;
            open.push_back(std::move(node));
        }
        if (head == open.size()) return std::nullopt;
        current = open[head++];
    }
}

WayPoints* mapGenerator::getRoomWaypoints(Vec3 pos) const {
    const IVec2 at = positionToCell(pos);
    const cell* c = cellAt(at.x, at.y);
    if (!c) {
        throw IndexError("no waypoints outside the level: (" + std::to_string(pos.x) + ", " + std::to_string(pos.z) +
                         ") lies in grid square (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    }
    return c->navigationPoints.get();
}

std::optional<mapGenerator::RoomChain> mapGenerator::calculateWayToPoint(Vec3 currentPos, Vec3 targetPos,
                                                                         int32_t& targetPointId) const {
    const IVec2 targetAt = positionToCell(targetPos);
    cell* target = cellAt(targetAt.x, targetAt.y);
    const IVec2 currentAt = positionToCell(currentPos);
    cell* current = cellAt(currentAt.x, currentAt.y);
    if (!target || !current) throw IndexError("a route to or from a position outside the level");

    targetPointId = -1;
    float best = 1000.0f;
    if (const WayPoints* graph = target->navigationPoints.get()) {
        for (const auto& p : graph->points) {
            const float distance = glm::length(p->pos - targetPos);
            if (distance >= best) continue;
            RaycastHit hit;
            const bool blocked = Physics::raycast(p->pos, targetPos - p->pos, hit, Physics::kInfinity) &&
                                 !(hit.object() && hit.object()->tag == "entity");
            if (blocked) continue;
            best = distance;
            targetPointId = p->id;
        }
    }
    return CalculateWay(*current, *target);
}

} // namespace deeper
